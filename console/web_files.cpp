#include "console/web_files.h"

#include <emscripten.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "console/user_directories.h"
#include "console/whole_files.h"

// The items are named "quelbex:<path>", apart from any other page's. The length of an item is -1
// when there is none. A browser that keeps no storage for the page throws on every use: the
// length is then -2, and nothing can be written.
// clang-format off
EM_JS(int, stored_length, (const char* path), {
  try {
    var item = localStorage.getItem("quelbex:" + UTF8ToString(path));
    return item === null ? -1 : item.length;
  } catch (e) {
    return -2;
  }
});

EM_JS(void, copy_stored, (const char* path, char* out, int length), {
  var item = localStorage.getItem("quelbex:" + UTF8ToString(path));
  for (var i = 0; i < length; ++i) HEAPU8[out + i] = item.charCodeAt(i);
});

EM_JS(int, store, (const char* path, const char* bytes, int length, int append), {
  var text = "";
  for (var at = 0; at < length; at += 8192) {
    text += String.fromCharCode.apply(null, HEAPU8.subarray(bytes + at,
                                                            bytes + Math.min(length, at + 8192)));
  }
  try {
    var name = "quelbex:" + UTF8ToString(path);
    if (append) text = (localStorage.getItem(name) || "") + text;
    localStorage.setItem(name, text);
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

namespace quelbex {

std::optional<std::string> read_whole_file(const std::string& path, std::size_t limit) {
  const int length = stored_length(path.c_str());
  if (length < 0) {
    errno = length == -1 ? ENOENT : EACCES;
    return std::nullopt;
  }
  std::string bytes(std::min(static_cast<std::size_t>(length), limit), '\0');
  copy_stored(path.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  return bytes;
}

// One page holds the storage: nothing else writes the item while a write takes its place, so there
// is no lock to hand over.
bool write_whole_file(const std::string& path, std::string_view bytes, unsigned, int*) {
  if (store(path.c_str(), bytes.data(), static_cast<int>(bytes.size()), 0) != 0) return true;
  errno = ENOSPC;
  return false;
}

// The page's folders are names alone: the user's files keep the places they have under a home on a
// terminal, "~/.config/quelbex/settings", and nothing needs making before a file is written.
std::string home_directory() {
  return "~";
}

std::string calculator_directory(const char*, std::string_view fallback) {
  return home_directory() + "/" + std::string(fallback) + "/quelbex";
}

int make_private_directories(const std::string&) {
  return 0;
}

bool append_to_file(const std::string& path, std::string_view bytes) {
  if (store(path.c_str(), bytes.data(), static_cast<int>(bytes.size()), 1) != 0) return true;
  errno = ENOSPC;
  return false;
}

}  // namespace quelbex
