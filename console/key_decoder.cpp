#include "console/key_decoder.h"

#include <string_view>

#include "console/console.h"

namespace quelbex {

namespace {

constexpr int esc = 27;

// "ESC [ n ~" keys: F1-F10 in their VT220 numbering, Home and End (1 and 4 of the VT220 and the
// Linux console, 7 and 8 of rxvt), PgUp, PgDn, and Alt-F10 ("21;3").
bool tilde_key(std::string_view params, std::string& key) {
  struct Entry {
    std::string_view params;
    std::string_view key;
  };
  static constexpr Entry table[] = {
      {"11", keys::f1},        {"12", keys::f2},  {"13", keys::f3},     {"14", keys::f4},
      {"15", keys::f5},        {"17", keys::f6},  {"18", keys::f7},     {"19", keys::f8},
      {"20", keys::f9},        {"21", keys::f10}, {"1", keys::home},    {"7", keys::home},
      {"4", keys::end},        {"8", keys::end},  {"5", keys::page_up}, {"6", keys::page_down},
      {"21;3", keys::alt_f10},
  };
  for (const Entry& e : table) {
    if (e.params == params) {
      key = e.key;
      return true;
    }
  }
  return false;
}

// Final bytes shared by "ESC [" and "ESC O": the arrows, Home, End and F1-F4.
bool cursor_key(char final, std::string& key) {
  struct Entry {
    char final;
    std::string_view key;
  };
  static constexpr Entry table[] = {
      {'A', keys::up},  {'B', keys::down}, {'C', keys::right}, {'D', keys::left}, {'H', keys::home},
      {'F', keys::end}, {'P', keys::f1},   {'Q', keys::f2},    {'R', keys::f3},   {'S', keys::f4},
  };
  for (const Entry& e : table) {
    if (e.final == final) {
      key = e.key;
      return true;
    }
  }
  return false;
}

// The letters that the calculator takes with Alt, in either case: Esc then the letter, or the
// letter with the eighth bit set.
bool alt_key(char letter, std::string& key) {
  struct Entry {
    char letter;
    std::string_view key;
  };
  static constexpr Entry table[] = {{'c', keys::alt_c}, {'v', keys::alt_v}, {'r', keys::alt_r}};
  for (const Entry& e : table) {
    if (e.letter == letter || e.letter - 'a' + 'A' == letter) {
      key = e.key;
      return true;
    }
  }
  return false;
}

// The numeric keypad in application mode ("ESC O p" ... "ESC O y" and the operators).
bool keypad_key(char final, std::string& key) {
  if (final >= 'p' && final <= 'y') {
    key = std::string(1, static_cast<char>('0' + (final - 'p')));
    return true;
  }
  static constexpr std::string_view finals = "nkmjoMX";
  static constexpr std::string_view texts = ".+-*/\r=";
  if (const auto at = finals.find(final); at != std::string_view::npos) {
    key = std::string(1, texts[at]);
    return true;
  }
  return false;
}

}  // namespace

int KeyDecoder::next_byte(const ByteReader& read, int timeout_ms) {
  if (pushed_back_ >= 0) {
    const int byte = pushed_back_;
    pushed_back_ = -1;
    return byte;
  }
  return read(timeout_ms);
}

std::string KeyDecoder::next_key(const ByteReader& read) {
  std::string key;
  if (in_paste_) return read_paste(read, key) ? key : std::string{};
  for (int byte = next_byte(read, 0); byte >= 0; byte = next_byte(read, 0)) {
    if (decode(byte, read, key)) return key;
    if (in_paste_) return {};  // a paste has begun and its end is yet to come
  }
  return {};
}

bool KeyDecoder::decode(int byte, const ByteReader& read, std::string& key) {
  if (byte == esc) return decode_escape(read, key);
  if (byte == 127 || byte == 8) {
    key = keys::backspace;
    return true;
  }
  if (byte == '\r' || byte == '\n') {
    key = keys::enter;
    return true;
  }
  if (byte >= 0x80) return decode_non_ascii(byte, read, key);
  key = std::string(1, static_cast<char>(byte));
  return true;
}

// The calculator has a use for a few characters outside ASCII. A stock xterm sends Meta by setting
// the eighth bit of the key: Alt-C arrives as U+00E3 and Alt-Shift-C as U+00C3, Alt-V as U+00F6
// and U+00D6, Alt-R as U+00F2 and U+00D2. Every other character, and a broken UTF-8 sequence, is
// dropped.
bool KeyDecoder::decode_non_ascii(int byte, const ByteReader& read, std::string& key) {
  int code = byte;
  if (characters_ == Characters::utf8) {
    // The lead byte tells how many continuation bytes follow; a stray one stands alone.
    const int continuations = byte >= 0xF8   ? 0
                              : byte >= 0xF0 ? 3
                              : byte >= 0xE0 ? 2
                              : byte >= 0xC0 ? 1
                                             : 0;
    if (continuations == 0) return false;
    code = byte & (0x3F >> continuations);
    for (int i = 0; i < continuations; ++i) {
      const int next = next_byte(read, 0);
      if (next < 0x80 || next >= 0xC0) {
        if (next >= 0) pushed_back_ = next;  // it begins the next key
        return false;
      }
      code = (code << 6) | (next & 0x3F);
    }
    static constexpr int shortest[] = {0, 0x80, 0x800, 0x10000};
    if (code < shortest[continuations]) return false;  // an overlong form
  }
  // Latin-1's upper half: an ASCII letter with the eighth bit set.
  return code >= 0x80 && code <= 0xFF && alt_key(static_cast<char>(code - 0x80), key);
}

bool KeyDecoder::decode_escape(const ByteReader& read, std::string& key) {
  const int next = next_byte(read, escape_delay_ms_);
  if (next < 0) {
    key = keys::esc;  // a lone Esc
    return true;
  }
  if (next == '[') return decode_csi(read, key);
  if (next == 'O') return decode_ss3(read, key);
  if (alt_key(static_cast<char>(next), key)) return true;
  if (next == esc) {
    // Esc pressed twice, or Esc before a sequence: the first is a key of its own.
    pushed_back_ = next;
    key = keys::esc;
    return true;
  }
  return false;  // Alt with another key
}

bool KeyDecoder::drop_sequence(int last_byte) {
  if (last_byte == esc) pushed_back_ = esc;
  return false;
}

bool KeyDecoder::decode_csi(const ByteReader& read, std::string& key) {
  std::string params;
  int byte = next_byte(read, escape_delay_ms_);
  if (byte == '[') {
    // The Linux console's F1-F5: "ESC [ [ A" ... "ESC [ [ E".
    const int final = next_byte(read, escape_delay_ms_);
    static constexpr std::string_view f1_to_f5[] = {keys::f1, keys::f2, keys::f3, keys::f4,
                                                    keys::f5};
    if (final < 'A' || final > 'E') return drop_sequence(final);
    key = f1_to_f5[final - 'A'];
    return true;
  }
  while (byte >= 0x20 && byte <= 0x3F) {  // parameter and intermediate bytes
    if (params.size() < 16) params += static_cast<char>(byte);
    byte = next_byte(read, escape_delay_ms_);
  }
  if (byte < 0x40 || byte > 0x7E) return drop_sequence(byte);  // broken off
  const char final = static_cast<char>(byte);
  if (final == '~' && params == "200") {
    in_paste_ = true;
    paste_ = {};
    last_paste_byte_ = clock_();
    return read_paste(read, key);
  }
  if (final == '~') return tilde_key(params, key);
  if (params.empty() || params == "1") return cursor_key(final, key);
  return false;  // keys with Shift, Ctrl or Alt held
}

bool KeyDecoder::decode_ss3(const ByteReader& read, std::string& key) {
  int byte = next_byte(read, escape_delay_ms_);
  bool modified = false;
  while (byte >= '0' && byte <= '9') {  // an old form of modifiers: "ESC O 2 P"
    modified = true;
    byte = next_byte(read, escape_delay_ms_);
  }
  if (byte < 0x40 || byte > 0x7E || modified) return drop_sequence(byte);
  const char final = static_cast<char>(byte);
  return cursor_key(final, key) || keypad_key(final, key);
}

bool KeyDecoder::read_paste(const ByteReader& read, std::string& key) {
  static constexpr std::string_view closing = "\x1b[201~";
  bool arrived = false;
  for (int byte = next_byte(read, 0); byte >= 0; byte = next_byte(read, 0)) {
    arrived = true;
    if (byte == closing[end_matched_]) {
      if (++end_matched_ < closing.size()) continue;
      in_paste_ = false;
      end_matched_ = 0;
      key = keys::paste;
      return true;
    }
    // Not the closing bracket after all: what looked like its beginning is text. An Esc is
    // only ever the first byte of the bracket, so it may begin another.
    keep_in_paste(closing.substr(0, end_matched_));
    const char c = static_cast<char>(byte);
    end_matched_ = c == closing[0] ? 1 : 0;
    if (end_matched_ == 0) keep_in_paste({&c, 1});
  }
  const auto now = clock_();
  if (arrived) last_paste_byte_ = now;
  if (now - last_paste_byte_ < paste_pause) return false;

  // The end never came (the terminal broke off, or this was no paste): give it up.
  in_paste_ = false;
  end_matched_ = 0;
  paste_ = {{}, true};
  key = keys::paste;
  return true;
}

void KeyDecoder::keep_in_paste(std::string_view text) {
  if (paste_.cut_short) return;
  if (paste_.text.size() + text.size() > paste_limit) {
    paste_ = {{}, true};  // too long: the rest of it passes unkept until its end
    return;
  }
  paste_.text += text;
}

}  // namespace quelbex
