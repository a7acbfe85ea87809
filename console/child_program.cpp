#include "console/child_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/epoll.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "console/write_all.h"

extern char** environ;

namespace quelbex {

namespace {

std::string with_error(const std::string& why, int error) {
  return why + ": " + std::strerror(error);
}

// The wait status of a child that has ended, or is about to; collected, so that no zombie is
// left.
int reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// Ends a child that has not finished, and whatever it started: SIGTERM, then SIGKILL if it
// lingers for a second.
void end_child(pid_t pid, int pidfd) {
  // The signals go to its process group, and to the child itself should it have left the group.
  ::kill(-pid, SIGTERM);
  ::kill(pid, SIGTERM);
  pollfd child{pidfd, POLLIN, 0};
  if (pidfd < 0 || ::poll(&child, 1, 1000) <= 0) {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
  }
  reap(pid);
}

// Starts the command with `input` on its standard input and its standard error on `said`.
// 0, or the errno value of the failure.
int spawn(const std::vector<std::string>& command, int input, int said, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, said, STDERR_FILENO);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const int error = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

}  // namespace

ChildProgram::~ChildProgram() {
  if (pid_ > 0) end_child(pid_, pidfd_);
  for (int fd : {pidfd_, said_}) {
    if (fd >= 0) ::close(fd);
  }
}

std::string ChildProgram::start(const std::vector<std::string>& command, std::string_view input,
                                std::chrono::milliseconds limit) {
  const std::string& program = command.at(0);
  const std::string name = program.substr(program.rfind('/') + 1);
  const int input_fd = ::memfd_create("quelbex-input", MFD_CLOEXEC);
  if (input_fd < 0) return with_error("cannot hand " + name + " its input", errno);
  if (!write_all(input_fd, input) || ::lseek(input_fd, 0, SEEK_SET) != 0) {
    const int error = errno;
    ::close(input_fd);
    return with_error("cannot hand " + name + " its input", error);
  }
  said_ = ::memfd_create("quelbex-said", MFD_CLOEXEC);
  const int error = said_ < 0 ? errno : spawn(command, input_fd, said_, pid_);
  ::close(input_fd);
  if (error == ENOENT) return name + " was not found on PATH";
  if (error != 0) return with_error("cannot start " + name, error);
  deadline_ = std::chrono::steady_clock::now() + limit;
  return watch(name, limit);
}

bool ChildProgram::has_ended() const {
  pollfd child{pidfd_, POLLIN, 0};
  return ::poll(&child, 1, 0) > 0 && (child.revents & POLLIN) != 0;
}

int ChildProgram::collect() {
  return reap(std::exchange(pid_, 0));
}

std::string ChildProgram::first_line_said() const {
  char text[200];
  ssize_t n = 0;
  do {
    n = ::pread(said_, text, sizeof text, 0);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return {};
  std::string_view line(text, static_cast<std::size_t>(n));
  line = line.substr(0, line.find('\n'));
  if (line.ends_with('\r')) line.remove_suffix(1);
  return std::string(line);
}

// Makes the descriptor that wakes the console: ready when the program ends (its pidfd) or when
// its time is up. Without a pidfd (a kernel before Linux 5.3 has none) the wait could not be
// bounded: the program is ended at once.
std::string ChildProgram::watch(const std::string& name, std::chrono::milliseconds limit) {
  pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
  if (pidfd_ < 0 || !wake_up_.watch(pidfd_, EPOLLIN) || !wake_up_.limit(limit)) {
    return with_error("cannot watch " + name, errno);
  }
  return {};
}

}  // namespace quelbex
