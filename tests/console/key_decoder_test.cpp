#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"

namespace quelbex {
namespace {

// Decodes bytes that all arrived at once; a lone Esc is one with nothing after it.
std::vector<std::string> decode(std::string_view bytes) {
  KeyDecoder decoder;
  std::size_t at = 0;
  const KeyDecoder::ByteReader read = [&](int) {
    return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : -1;
  };
  std::vector<std::string> keys;
  for (std::string key = decoder.next_key(read); !key.empty(); key = decoder.next_key(read)) {
    keys.push_back(key);
  }
  return keys;
}

std::string ext(int scan_code) {
  return keys::extended(scan_code);
}

TEST(KeyDecoder, TerminalSequencesGiveKeyTexts) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"digits and letters", "12+t", {"1", "2", "+", "t"}},
      {"Enter", "\r\n", {"\r", "\r"}},
      {"Backspace", std::string("\x7f\x08", 2), {"\b", "\b"}},
      {"lone Esc", "\x1b", {"\x1b"}},
      {"Esc twice", "\x1b\x1b", {"\x1b", "\x1b"}},
      {"F1 xterm", "\x1bOP", {ext(59)}},
      {"F4 xterm", "\x1bOS", {ext(62)}},
      {"F1 vt220", "\x1b[11~", {ext(59)}},
      {"F5", "\x1b[15~", {ext(63)}},
      {"F6", "\x1b[17~", {ext(64)}},
      {"F8", "\x1b[19~", {ext(66)}},
      {"F10", "\x1b[21~", {ext(68)}},
      {"F1 linux console", "\x1b[[A", {ext(59)}},
      {"arrows", "\x1b[A\x1b[B\x1bOA\x1b[D\x1b[C", {ext(72), ext(80), ext(72), ext(75), ext(77)}},
      {"End", "\x1b[F\x1bOF\x1b[4~\x1b[8~", {ext(79), ext(79), ext(79), ext(79)}},
      {"Alt-C",
       "\x1b"
       "c\x1b"
       "C",
       {ext(46), ext(46)}},
      {"Alt-F10", "\x1b[21;3~", {ext(113)}},
      {"keypad digits", "\x1bOp\x1bOq\x1bOy", {"0", "1", "9"}},
      {"keypad operators", "\x1bOn\x1bOk\x1bOm\x1bOj\x1bOo\x1bOM", {".", "+", "-", "*", "/", "\r"}},
      {"unknown sequences are dropped whole", "\x1b[1;5A\x1b[200~7\x1b[99~\x1bO2P", {"7"}},
      {"Alt with another key is dropped", "\x1bx5", {"5"}},
      {"characters outside ASCII are dropped",
       "\xc3\xa9"
       "4\xe2\x82\xac",
       {"4"}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.what;
}

TEST(KeyDecoder, NothingWaitingGivesTheEmptyText) {
  EXPECT_TRUE(decode("").empty());
}

TEST(KeyDecoder, EscWaitsForItsSequenceOnlyAsLongAsTheDelay) {
  KeyDecoder decoder(25);
  std::vector<int> waits;
  std::string bytes = "\x1b";
  std::size_t at = 0;
  const KeyDecoder::ByteReader read = [&](int timeout_ms) {
    waits.push_back(timeout_ms);
    return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : -1;
  };
  EXPECT_EQ(decoder.next_key(read), "\x1b");
  EXPECT_EQ(waits, (std::vector<int>{0, 25}));
}

}  // namespace
}  // namespace quelbex
