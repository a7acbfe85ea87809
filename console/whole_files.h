#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quelbex {

// Small files read and written whole, such as the colour file. The engine lays out what they
// hold; these functions are all that touches the file system for them, natively through POSIX
// calls.

// The first `limit` bytes of a regular file, all of them when it is shorter. Nothing when the
// file is missing, unreadable or not a regular file, errno telling which (ENOENT when missing,
// EISDIR or EINVAL when not a regular file); opening never blocks, so a FIFO of that name cannot
// stop the program.
std::optional<std::string> read_whole_file(const std::string& path, std::size_t limit);
// The same from a file already open, from its first byte, errno telling why when nothing.
std::optional<std::string> read_open_file(int fd, std::size_t limit);

// Replaces the file's content with `bytes` atomically: a new file in the same directory, its
// data on the disk, renamed over the old one, and the rename on the disk too. A power cut or a
// failure leaves the old file or the new one, whole. A symbolic link is written through: the
// file at the end of its links (at most 40) is replaced and the links stay. The new file keeps
// the old one's permissions and, where the writer may give them, its owner; a file that did not
// exist is made with `new_file_mode`, less the bits of the umask. A file its user made read-only
// stays as it is. False when it could not be written, with errno telling why.
//
// With `locked`, the new file is locked (flock) before it takes the old one's place and is left
// open, its descriptor in *locked: whoever held the old file locked holds the new one from the
// moment it has the name.
bool write_whole_file(const std::string& path, std::string_view bytes, unsigned new_file_mode,
                      int* locked = nullptr);

// True when write_whole_file may replace the file: it, or the file at the end of its links, and
// its directory can be written.
bool file_can_be_replaced(const std::string& path);

// The path from the root: a relative one is taken from the current directory. The path as it
// is when the current directory cannot be found.
std::string absolute_path(const std::string& path);

}  // namespace quelbex
