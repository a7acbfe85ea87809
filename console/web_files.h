#pragma once

#include <string>
#include <string_view>

namespace quelbex {

// In the page, the files live in the browser's storage (localStorage), each an item named by its
// path, its bytes kept one to a character; read_whole_file and write_whole_file (whole_files.h)
// read and replace them there, and the folders of user_directories.h are the beginnings of their
// names under a home "~". Nothing is made before it is written: an item that is not there reads
// as a missing file (ENOENT). A storage that is turned off reads as a file that may not be read
// (EACCES), and one that is full or turned off fails the write as a full disk would (ENOSPC).

// Adds bytes at the end of a file, making it when it is missing: the journal's lines.
bool append_to_file(const std::string& path, std::string_view bytes);

}  // namespace quelbex
