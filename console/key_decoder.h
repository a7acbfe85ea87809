#pragma once

#include <functional>
#include <string>

namespace quelbex {

// Turns the bytes a terminal sends into the key texts of read_key. Escape sequences are taken
// whole: those of the keys the calculator knows give their key text, any other is dropped, so
// that no part of an unknown sequence is ever taken for a digit or a letter.
class KeyDecoder {
 public:
  // Gives the next byte, waiting at most timeout_ms for it (0: not at all); -1 when none came.
  using ByteReader = std::function<int(int timeout_ms)>;

  explicit KeyDecoder(int escape_delay_ms = 25) : escape_delay_ms_(escape_delay_ms) {}

  // The next key, or the empty text when no byte waits.
  std::string next_key(const ByteReader& read);

 private:
  // A key text, or nothing for a sequence that is dropped.
  bool decode(int byte, const ByteReader& read, std::string& key);
  bool decode_escape(const ByteReader& read, std::string& key);
  bool decode_csi(const ByteReader& read, std::string& key);
  bool decode_ss3(const ByteReader& read, std::string& key);
  // Drops a sequence that ended on the given byte. An Esc that broke it off begins the next key.
  bool drop_sequence(int last_byte);
  int next_byte(const ByteReader& read, int timeout_ms);

  int escape_delay_ms_;
  int pushed_back_ = -1;
};

}  // namespace quelbex
