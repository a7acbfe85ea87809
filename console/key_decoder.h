#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.h"

namespace quelbex {

// Turns the bytes a terminal sends into the key texts of read_key. Escape sequences are taken
// whole: those of the keys the calculator knows give their key text, any other is dropped, so
// that no part of an unknown sequence is ever taken for a digit or a letter.
//
// A bracketed paste ("ESC [ 200 ~" ... "ESC [ 201 ~") is taken whole as well: none of its bytes
// is ever a key. It may arrive over several reads; once its end has come it gives keys::paste,
// and take_paste gives its text.
class KeyDecoder {
 public:
  // Gives the next byte, waiting at most timeout_ms for it (0: not at all); -1 when none came.
  using ByteReader = std::function<int(int timeout_ms)>;
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  // How the terminal sends a character outside ASCII: in UTF-8, or as one byte (an 8-bit
  // locale, whose bytes 0xA0-0xFF are those of Latin-1).
  enum class Characters { utf8, eight_bit };

  // The most text a paste may hold, 64 KiB: room for every column that can fit on a tape, 1000
  // figures of the widest kind with their separators, signs and line ends, three times over. A
  // longer one is cut short. The text is kept in a string that grows as the paste arrives.
  static constexpr std::size_t paste_limit = 64 * 1024;
  // A paste whose bytes stop this long before its end has come is given up, cut short.
  static constexpr std::chrono::milliseconds paste_pause{2000};

  explicit KeyDecoder(
      int escape_delay_ms = 25, Characters characters = Characters::utf8,
      Clock clock = [] { return std::chrono::steady_clock::now(); })
      : escape_delay_ms_(escape_delay_ms), characters_(characters), clock_(std::move(clock)) {}

  // The next key, or the empty text when no byte waits or a paste is still arriving.
  std::string next_key(const ByteReader& read);
  // The paste that keys::paste announced.
  Paste take_paste() { return std::exchange(paste_, {}); }

 private:
  // A key text, or nothing for a sequence that is dropped.
  bool decode(int byte, const ByteReader& read, std::string& key);
  bool decode_escape(const ByteReader& read, std::string& key);
  bool decode_csi(const ByteReader& read, std::string& key);
  bool decode_ss3(const ByteReader& read, std::string& key);
  bool decode_non_ascii(int byte, const ByteReader& read, std::string& key);
  // Drops a sequence that ended on the given byte. An Esc that broke it off begins the next key.
  bool drop_sequence(int last_byte);
  int next_byte(const ByteReader& read, int timeout_ms);

  // Takes the paste's bytes that wait; true, with keys::paste, once it has ended.
  bool read_paste(const ByteReader& read, std::string& key);
  void keep_in_paste(std::string_view text);

  int escape_delay_ms_;
  Characters characters_;
  Clock clock_;
  int pushed_back_ = -1;

  bool in_paste_ = false;
  std::size_t end_matched_ = 0;  // how much of the closing bracket has come
  std::chrono::steady_clock::time_point last_paste_byte_;
  Paste paste_;
};

}  // namespace quelbex
