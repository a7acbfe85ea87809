// Starts the real program in an 80x25 pseudo-terminal, as a terminal emulator would, and measures
// the time from exec until the full face has arrived: the last byte read before the output goes
// quiet, once the title has been seen. Also the program's peak memory by then (VmHWM: that of
// the program alone, where getrusage of the child would count the probe it was forked from) and
// the bytes it sent. Each run has a fresh empty directory, TERM=xterm-256color, a UTF-8 locale
// and QUELBEX_JOURNAL=off and QUELBEX_TAPE=off, and is ended with SIGTERM.
//
// Usage: quelbex_startup_probe [-n RUNS] [-q QUIET_MS] PROGRAM...
// With several programs the runs take turns, so that a change in the machine's load falls on all
// of them alike. A PROGRAM may be a script that execs the calculator under a tool.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view title = "Q U E L B E X";
constexpr int give_up_ms = 20'000;

double seconds(const timespec& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

timespec now(clockid_t clock) {
  timespec t{};
  ::clock_gettime(clock, &t);
  return t;
}

// The calculator redraws its clock at each new second. A run starts early enough in a second that
// the face and the quiet after it are over before that tick.
void wait_for_a_fresh_second(int needed_ms) {
  const timespec t = now(CLOCK_REALTIME);
  const long left_ns = 1'000'000'000L - t.tv_nsec;
  if (left_ns > static_cast<long>(needed_ms) * 1'000'000L) return;
  const timespec pause{0, left_ns + 5'000'000L};
  ::nanosleep(&pause, nullptr);
}

long peak_resident_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

struct Run {
  double face_ms = 0;
  long peak_kib = 0;
  std::size_t bytes = 0;
  bool second_changed = false;  // the clock may have ticked before the output went quiet
};

[[noreturn]] void start_program(const std::string& program, const std::string& directory,
                                int exec_time_fd) {
  if (::chdir(directory.c_str()) != 0) _exit(126);
  ::setenv("TERM", "xterm-256color", 1);
  ::setenv("LC_ALL", "C.UTF-8", 1);
  ::setenv("QUELBEX_JOURNAL", "off", 1);
  ::setenv("QUELBEX_TAPE", "off", 1);
  ::unsetenv("NO_COLOR");
  ::unsetenv("ESCDELAY");
  const timespec exec_time = now(CLOCK_MONOTONIC);
  [[maybe_unused]] const ssize_t sent = ::write(exec_time_fd, &exec_time, sizeof exec_time);
  char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
  ::execv(program.c_str(), argv);
  _exit(127);
}

// Reads the terminal until the title has been seen and nothing more has come for quiet_ms.
std::optional<Run> run_once(const std::string& program, int quiet_ms, std::string& error) {
  std::string directory =
      (std::filesystem::temp_directory_path() / "quelbex-probe-XXXXXX").string();
  if (::mkdtemp(directory.data()) == nullptr) {
    error = "cannot make a directory: " + std::string(std::strerror(errno));
    return std::nullopt;
  }
  int exec_time_pipe[2];
  if (::pipe2(exec_time_pipe, O_CLOEXEC) != 0) {
    error = "pipe: " + std::string(std::strerror(errno));
    return std::nullopt;
  }
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int terminal = -1;
  const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, &size);
  if (pid < 0) {
    error = "forkpty: " + std::string(std::strerror(errno));
    return std::nullopt;
  }
  if (pid == 0) {
    ::close(exec_time_pipe[0]);
    start_program(program, directory, exec_time_pipe[1]);
  }
  ::close(exec_time_pipe[1]);
  timespec exec_time{};
  const bool told = ::read(exec_time_pipe[0], &exec_time, sizeof exec_time) ==
                    static_cast<ssize_t>(sizeof exec_time);
  ::close(exec_time_pipe[0]);
  const time_t start_second = now(CLOCK_REALTIME).tv_sec;

  Run run;
  std::string output;
  timespec last_byte = exec_time;
  char buffer[16384];
  bool title_seen = false;
  bool ended = !told;
  bool gave_up = false;
  while (!ended) {
    pollfd fd{terminal, POLLIN, 0};
    const int ready = ::poll(&fd, 1, title_seen ? quiet_ms : give_up_ms);
    if (ready == 0) break;
    if ((seconds(now(CLOCK_MONOTONIC)) - seconds(exec_time)) * 1e3 > give_up_ms) {
      gave_up = true;
      break;
    }
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    const ssize_t n = ::read(terminal, buffer, sizeof buffer);
    if (n <= 0) {
      ended = true;  // the program has gone: EIO on a pseudo-terminal
      break;
    }
    last_byte = now(CLOCK_MONOTONIC);
    run.second_changed = now(CLOCK_REALTIME).tv_sec != start_second;
    output.append(buffer, static_cast<std::size_t>(n));
    title_seen = title_seen || output.find(title) != std::string::npos;
  }
  run.face_ms = (seconds(last_byte) - seconds(exec_time)) * 1e3;
  run.peak_kib = peak_resident_kib(pid);
  run.bytes = output.size();

  // Read what it sends as it ends, so that it never waits on a full terminal; one that does not
  // end within a few seconds is killed.
  ::kill(pid, SIGTERM);
  for (pollfd fd{terminal, POLLIN, 0};;) {
    if (::poll(&fd, 1, 5'000) == 0) {
      ::kill(pid, SIGKILL);
      break;
    }
    if (::read(terminal, buffer, sizeof buffer) <= 0) break;
  }
  ::close(terminal);
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::error_code ignored;
  std::filesystem::remove_all(directory, ignored);

  if (!told) {
    error = "the program did not start";
  } else if (ended) {
    error = "the program ended before its face was drawn (status " + std::to_string(status) + ")";
  } else if (!title_seen || gave_up) {
    error = "no face, or no quiet after it, within " + std::to_string(give_up_ms / 1000) + " s";
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 128 + SIGTERM) {
    error = "SIGTERM did not end the program as it should (status " + std::to_string(status) + ")";
  }
  if (!error.empty()) return std::nullopt;
  return run;
}

struct Figures {
  std::vector<double> face_ms;
  std::vector<long> peak_kib;
  std::vector<std::size_t> bytes;
  int retried = 0;
};

template <typename T>
T median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

void usage() {
  std::fputs("usage: quelbex_startup_probe [-n RUNS] [-q QUIET_MS] PROGRAM...\n", stderr);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 30;
  int quiet_ms = 100;
  int option = 0;
  while ((option = ::getopt(argc, argv, "n:q:")) != -1) {
    if (option == 'n') {
      runs = std::atoi(optarg);
    } else if (option == 'q') {
      quiet_ms = std::atoi(optarg);
    } else {
      usage();
      return 2;
    }
  }
  // The quiet that ends a run must be shorter than the second between two clock ticks.
  if (optind >= argc || runs < 1 || quiet_ms < 1 || quiet_ms > 500) {
    usage();
    return 2;
  }
  std::vector<std::string> programs;  // as given, and as started from the run's own directory
  std::vector<std::string> paths;
  for (int i = optind; i < argc; ++i) {
    programs.emplace_back(argv[i]);
    paths.push_back(std::filesystem::absolute(argv[i]).string());
  }
  std::vector<Figures> figures(programs.size());

  for (int i = 0; i < runs; ++i) {
    for (std::size_t p = 0; p < programs.size(); ++p) {
      for (int attempt = 0;; ++attempt) {
        wait_for_a_fresh_second(quiet_ms + 300);
        std::string error;
        const std::optional<Run> run = run_once(paths[p], quiet_ms, error);
        if (!run) {
          std::fprintf(stderr, "%s: %s\n", programs[p].c_str(), error.c_str());
          return 1;
        }
        // Repeated when the clock may have ticked into the quiet; a start-up slower than half a
        // second (under a tool) always meets a tick and is kept as it is.
        if (run->second_changed && run->face_ms < 500 && attempt < 3) {
          ++figures[p].retried;
          continue;
        }
        figures[p].face_ms.push_back(run->face_ms);
        figures[p].peak_kib.push_back(run->peak_kib);
        figures[p].bytes.push_back(run->bytes);
        break;
      }
    }
  }

  for (std::size_t p = 0; p < programs.size(); ++p) {
    const Figures& f = figures[p];
    std::printf(
        "%s: face after %.2f ms median (%.2f-%.2f ms for 80%% of runs, %.2f-%.2f in all; %d "
        "runs), peak RSS %ld KiB, %zu bytes sent",
        programs[p].c_str(), median(f.face_ms), percentile(f.face_ms, 0.1),
        percentile(f.face_ms, 0.9), percentile(f.face_ms, 0), percentile(f.face_ms, 1), runs,
        median(f.peak_kib), median(f.bytes));
    if (f.retried > 0) std::printf(" (%d runs repeated: the clock ticked first)", f.retried);
    std::printf("\n");
  }
  return 0;
}
