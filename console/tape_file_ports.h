#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/failures.h"
#include "console/user_directories.h"

namespace quelbex {

// Where the tape is kept from one run to the next: a file on a real terminal, the browser's
// storage in the page, memory in the tests. A port that cannot write stops for the rest of the run
// and keeps the reason, which the calculator tells as it ends; the file then holds what was last
// written.
class TapeFilePort : public FailureReasons {
 public:
  virtual ~TapeFilePort() = default;
  // Replaces what the file holds with the whole tape.
  virtual void write(std::string_view bytes) = 0;
};

// The tape file at a path, held by one calculator alone: from take_up to the end of the port the
// file is locked (flock), and each write locks the new file before it takes the old one's place,
// so that the lock never stays behind on a file that no longer has the name. The file is written
// whole and atomically (write_whole_file): whatever stops the program, it holds a whole tape.
class FileTapePort : public TapeFilePort {
 public:
  explicit FileTapePort(std::string path);
  ~FileTapePort() override;
  FileTapePort(const FileTapePort&) = delete;
  FileTapePort& operator=(const FileTapePort&) = delete;

  enum class Opening {
    taken,   // the file is locked, and contents() holds what it held
    in_use,  // another calculator holds it; nothing was written
    failed,  // reason() tells why; nothing will be written
  };
  // Whether the directory is to be made (0700) when it is missing: for the default tape file.
  enum class Directory { make, given };

  // Opens the file and locks it, reads at most `limit` bytes of it, and makes sure that it can be
  // written. A file that is missing is made first (0600), holding `first_contents` alone.
  Opening take_up(Directory directory, std::string_view first_contents, std::size_t limit);

  const std::string& path() const { return path_; }
  const std::string& contents() const { return contents_; }
  // Why take_up failed.
  const std::string& reason() const { return reason_; }

  void write(std::string_view bytes) override;

 private:
  Opening fail(std::string reason, int error);
  // Writes the file anew, the lock going with it. False with errno telling why.
  bool replace(std::string_view bytes);

  std::string path_;
  int fd_ = -1;
  std::string contents_;
  std::string reason_;
  bool stopped_ = true;  // until the file is taken up
};

// True when QUELBEX_TAPE is "off": no tape file is kept unless one is named.
bool default_tape_is_off();
// The tape file when none is named: tape.csv in the state directory (state_directory), on a
// terminal and in the page's storage alike; empty when there is no home directory to keep it in.
inline std::string default_tape_path() {
  const std::string directory = state_directory();
  return directory.empty() ? std::string() : directory + "/tape.csv";
}

}  // namespace quelbex
