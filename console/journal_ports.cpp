#include "console/journal_ports.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/user_directories.h"

namespace quelbex {

namespace {

std::string text_of(const std::tm& tm, const char* format) {
  char text[64];
  const std::size_t n = std::strftime(text, sizeof text, format, &tm);
  return {text, n};
}

}  // namespace

FileJournalPort::FileJournalPort(std::string directory, std::function<std::tm()> local_now)
    : directory_(std::move(directory)), local_now_(std::move(local_now)) {}

FileJournalPort::~FileJournalPort() {
  if (fd_ >= 0) ::close(fd_);
}

void FileJournalPort::append(std::string_view entry) {
  if (stopped_) return;
  if (fd_ < 0) return start(entry);
  write_entry(entry);
}

void FileJournalPort::start(std::string_view first_entry) {
  if (directory_.empty()) return stop("no home directory to keep it in (HOME is unset)", 0);
  if (const int error = make_private_directories(directory_); error != 0) {
    return stop("cannot make the directory " + directory_, error);
  }
  const std::tm now = local_now_();
  const std::string path = directory_ + "/" + journal_file_name(now);
  // Never blocking: a pipe put in the file's place with nobody reading is a failure, not a
  // frozen screen.
  fd_ =
      ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
  if (fd_ < 0) return stop("cannot open " + path, errno);
  path_ = path;

  // The header goes out with the first entry, so that another calculator's lines never come
  // between them.
  struct stat info {};
  const bool has_content = ::fstat(fd_, &info) == 0 && info.st_size > 0;
  std::string first = journal_opening(now, has_content);
  first += first_entry;
  write_entry(first);
}

void FileJournalPort::write_entry(std::string_view entry) {
  // A regular file takes the whole entry in one write; only a failing one (a full disk) takes
  // part of it, and the rest then meets the error.
  while (!entry.empty()) {
    ++write_calls_;
    const ssize_t n = ::write(fd_, entry.data(), entry.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return stop("cannot write " + path_, n < 0 ? errno : EIO);
    entry.remove_prefix(static_cast<std::size_t>(n));
  }
  ++entries_written_;
}

void FileJournalPort::stop(const std::string& what, int error) {
  stopped_ = true;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  std::string reason = entries_written_ == 0 ? "this run's tape is not in the journal: "
                                             : "the journal lacks this run's later tape lines: ";
  reason += what;
  if (error != 0) {
    reason += ": ";
    reason += std::strerror(error);
  }
  note_failure(std::move(reason));
}

std::string journal_file_name(const std::tm& day) {
  return text_of(day, "tape-%Y-%m-%d.txt");
}

std::string journal_opening(const std::tm& now, bool file_has_content) {
  return (file_has_content ? "\n" : "") + text_of(now, "-- %Y-%m-%d %H:%M:%S --\n");
}

std::unique_ptr<JournalPort> journal_port_from_environment() {
  if (const char* setting = std::getenv("QUELBEX_JOURNAL");
      setting != nullptr && ::strcasecmp(setting, "off") == 0) {
    return std::make_unique<NoJournalPort>();
  }
  return std::make_unique<FileJournalPort>(state_directory());
}

}  // namespace quelbex
