#include "colours/colour_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "colours/scheme.h"
#include "engine/machine.h"

namespace quelbex {

namespace {

// The ranges of every byte the colour dialog can write. Anything else is a damaged file.
bool colours_in_range(const ColourRecord& r) {
  const int outline = r[0], key = r[1], box_attribute = r[2], box_text = r[3], box_back = r[4];
  return outline >= 1 && outline <= 15 && key >= 1 && key <= 15 && key != 8 &&
         box_attribute <= 127 && box_text <= 15 && box_back >= 1 && box_back <= 15;
}

// Reads the first seven bytes of a regular file; false for anything shorter or unreadable.
// Opening without blocking keeps a FIFO of that name from stopping the start-up.
bool read_record(const char* path, ColourRecord& record) {
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  unsigned char bytes[7];
  ssize_t got = 0;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    while (got < 7) {
      const ssize_t n = ::read(fd, bytes + got, static_cast<std::size_t>(7 - got));
      if (n <= 0) break;
      got += n;
    }
  }
  ::close(fd);
  if (got < 7) return false;
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = bytes[i];
  return true;
}

bool write_all(int fd, const unsigned char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, bytes, length);
    if (n <= 0) return false;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void load_colour_file(Machine& m) {
  ColourRecord record{};
  if (!read_record(colour_file_name, record)) return;
  if (record == mono_record) {
    set_mono_scheme(m);
    return;
  }
  if (!colours_in_range(record)) return;
  ColourScheme& c = m.colours;
  c.chosen_outline_colour = record[0];
  c.chosen_key_colour = record[1];
  c.box_attribute = record[2];
  c.box_text_colour = record[3];
  c.box_back_colour = record[4];
}

ColourRecord colour_record_of(const Machine& m) {
  const ColourScheme& c = m.colours;
  return {
      static_cast<unsigned char>(c.chosen_outline_colour),
      static_cast<unsigned char>(c.chosen_key_colour), static_cast<unsigned char>(c.box_attribute),
      static_cast<unsigned char>(c.box_text_colour), static_cast<unsigned char>(c.box_back_colour)};
}

bool save_colour_file(const ColourRecord& record) {
  std::string temporary = std::string(colour_file_name) + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;

  // mkstemp makes the file private; the colour file is an ordinary file of the user's.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  bool written = ::fchmod(fd, 0666 & ~mask) == 0;

  unsigned char bytes[7];
  for (std::size_t i = 0; i < record.size(); ++i) bytes[i] = record[i];
  bytes[5] = '\r';
  bytes[6] = '\n';
  written = written && write_all(fd, bytes, sizeof bytes) && ::fsync(fd) == 0;
  written = (::close(fd) == 0) && written;
  written = written && std::rename(temporary.c_str(), colour_file_name) == 0;
  if (!written) ::unlink(temporary.c_str());
  return written;
}

}  // namespace quelbex
