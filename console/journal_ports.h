#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "console/failures.h"
#include "console/local_time.h"

namespace quelbex {

// Where the journal goes: the tape lines, each appended as it is made. A file of the day on a
// real terminal, memory in the tests, or nowhere when the user turned it off. A journal that
// cannot be written never stops the calculator: its port stops for the rest of the run and keeps
// the reason.
class JournalPort : public FailureReasons {
 public:
  virtual ~JournalPort() = default;
  // Appends one entry: a tape line with its blank lines, or a mark, ending in a line end.
  virtual void append(std::string_view entry) = 0;
};

// QUELBEX_JOURNAL=off.
class NoJournalPort : public JournalPort {
 public:
  void append(std::string_view) override {}
};

// tape-YYYY-MM-DD.txt in `directory`, named by the local date of the run's first entry. The
// directory (and any missing parent) is made 0700 and the file 0600, opened with O_APPEND, and
// each entry goes out in one write(2), so that two calculators writing the same file never mix
// parts of lines. The run's first entry comes after a header with the date and time, and after
// an empty line when the file already has content. Nothing is made before the first entry.
class FileJournalPort : public JournalPort {
 public:
  explicit FileJournalPort(std::string directory,
                           std::function<std::tm()> local_now = local_time_now);
  ~FileJournalPort() override;
  FileJournalPort(const FileJournalPort&) = delete;
  FileJournalPort& operator=(const FileJournalPort&) = delete;

  void append(std::string_view entry) override;

  // The file of this run, once its first entry went out; empty before.
  const std::string& path() const { return path_; }
  // How many write(2) calls the port has made.
  int write_calls() const { return write_calls_; }

 private:
  void start(std::string_view first_entry);
  void write_entry(std::string_view entry);
  void stop(const std::string& what, int error);

  std::string directory_;
  std::function<std::tm()> local_now_;
  std::string path_;
  int fd_ = -1;
  bool stopped_ = false;
  int entries_written_ = 0;
  int write_calls_ = 0;
};

// How a journal file is named and how each run begins in it, wherever the file is kept: the day's
// file is "tape-YYYY-MM-DD.txt", and a run's first entry comes after a header with the date and
// time, and after an empty line when the file already has content.
std::string journal_file_name(const std::tm& day);
std::string journal_opening(const std::tm& now, bool file_has_content);

// The journal the user chose: off when QUELBEX_JOURNAL is "off"; otherwise the file port in
// $XDG_STATE_HOME/quelbex, or ~/.local/state/quelbex when XDG_STATE_HOME is unset, empty or not
// an absolute path.
std::unique_ptr<JournalPort> journal_port_from_environment();

}  // namespace quelbex
