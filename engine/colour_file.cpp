#include "engine/colour_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "console/write_all.h"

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

// The file that a rewrite replaces: the colour file itself or, when that is a symbolic link, the
// file at the end of its links, so that the links stay. Nothing for a loop of links.
std::optional<std::filesystem::path> file_behind_links(std::filesystem::path path) {
  for (int hops = 0; hops <= 40; ++hops) {  // the kernel's own limit
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) return path;
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) return std::nullopt;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return std::nullopt;
}

// Makes a rename in the directory last through a power cut. A file system that cannot flush a
// directory still has the whole new file or the whole old one, so a failure here is no failure.
void flush_directory(const std::filesystem::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void load_colour_file(ColourScheme& c) {
  ColourRecord record{};
  if (!read_record(colour_file_name, record)) return;
  if (record == mono_record) {
    set_mono_scheme(c);
    return;
  }
  if (!colours_in_range(record)) return;
  c.chosen_outline_colour = record[0];
  c.chosen_key_colour = record[1];
  c.box_attribute = record[2];
  c.box_text_colour = record[3];
  c.box_back_colour = record[4];
}

ColourRecord colour_record_of(const ColourScheme& c) {
  return {
      static_cast<unsigned char>(c.chosen_outline_colour),
      static_cast<unsigned char>(c.chosen_key_colour), static_cast<unsigned char>(c.box_attribute),
      static_cast<unsigned char>(c.box_text_colour), static_cast<unsigned char>(c.box_back_colour)};
}

bool save_colour_file(const ColourRecord& record) {
  const std::optional<std::filesystem::path> target = file_behind_links(colour_file_name);
  if (!target) return false;
  const std::filesystem::path directory =
      target->has_parent_path() ? target->parent_path() : std::filesystem::path(".");

  // The file it replaces gives the new one its owner and permissions; a file its user made
  // read-only stays as it is, as it would for a program that wrote into it.
  struct stat old {};
  const bool replacing = ::stat(target->c_str(), &old) == 0;
  if (replacing && ::access(target->c_str(), W_OK) != 0) return false;

  std::string temporary = (directory / (target->filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;

  mode_t mode = 0;
  if (replacing) {
    // Where the owner cannot be kept (only root may give a file away), the file is its writer's.
    [[maybe_unused]] const int ignored = ::fchown(fd, old.st_uid, old.st_gid);
    mode = old.st_mode & 07777;
  } else {
    // mkstemp makes the file private; a new colour file is an ordinary file of the user's.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  bool written = ::fchmod(fd, mode) == 0;

  char bytes[7];
  for (std::size_t i = 0; i < record.size(); ++i) bytes[i] = static_cast<char>(record[i]);
  bytes[5] = '\r';
  bytes[6] = '\n';
  // The data is on the disk before the rename makes it the colour file: a power cut leaves the
  // old file or the new one, never an empty one.
  written = written && write_all(fd, {bytes, sizeof bytes}) && ::fsync(fd) == 0;
  written = (::close(fd) == 0) && written;
  written = written && std::rename(temporary.c_str(), target->c_str()) == 0;
  if (!written) {
    ::unlink(temporary.c_str());
    return false;
  }
  flush_directory(directory);
  return true;
}

}  // namespace quelbex
