#pragma once

#include <string_view>

namespace quelbex {

// Writes all of the bytes to a descriptor that blocks, going on where a signal interrupted a
// write; false on the first error (errno tells which).
bool write_all(int fd, std::string_view bytes);

}  // namespace quelbex
