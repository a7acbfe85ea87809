#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "console/console.h"

namespace quelbex {
namespace {

using Characters = KeyDecoder::Characters;

// Decodes bytes that all arrived at once; a lone Esc is one with nothing after it.
std::vector<std::string> decode(std::string_view bytes, Characters characters = Characters::utf8) {
  KeyDecoder decoder(25, characters);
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

// A special key by its scan code.
std::string ext(int scan_code) {
  return {'\0', static_cast<char>(scan_code)};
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
      {"Home", "\x1b[H\x1bOH\x1b[1~\x1b[7~", {ext(71), ext(71), ext(71), ext(71)}},
      {"PgUp and PgDn", "\x1b[5~\x1b[6~", {ext(73), ext(81)}},
      {"Alt-C",
       "\x1b"
       "c\x1b"
       "C",
       {ext(46), ext(46)}},
      {"Alt-V and Alt-R",
       "\x1b"
       "v\x1b"
       "V\x1b"
       "r\x1b"
       "R",
       {ext(47), ext(47), ext(19), ext(19)}},
      {"Alt-F10", "\x1b[21;3~", {ext(113)}},
      {"keypad digits", "\x1bOp\x1bOq\x1bOy", {"0", "1", "9"}},
      {"keypad operators", "\x1bOn\x1bOk\x1bOm\x1bOj\x1bOo\x1bOM", {".", "+", "-", "*", "/", "\r"}},
      {"unknown sequences are dropped whole", "\x1b[1;5A\x1b[3~7\x1b[99~\x1bO2P", {"7"}},
      {"a closing paste bracket alone is dropped", "\x1b[201~7", {"7"}},
      {"Alt with another key is dropped", "\x1bx5", {"5"}},
      {"characters outside ASCII are dropped",
       "\xc3\xa9"
       "4\xe2\x82\xac",
       {"4"}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.what;
}

// A stock xterm sends Meta as the eighth bit: Alt-C is U+00E3, Alt-Shift-C U+00C3, in UTF-8 or as
// one byte in an 8-bit locale.
TEST(KeyDecoder, EightBitMetaGivesAltC) {
  struct Case {
    const char* what;
    Characters characters;
    std::string bytes;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"UTF-8: U+00E3 and U+00C3", Characters::utf8, "\xc3\xa3\xc3\x83", {ext(46), ext(46)}},
      {"UTF-8: the neighbours are dropped", Characters::utf8, "\xc3\xa2\xc3\xa4\xc3\x84", {}},
      {"UTF-8: an overlong U+00E3 is dropped",
       Characters::utf8,
       "\xe0\x83\xa3"
       "5",
       {"5"}},
      {"UTF-8: a lone E3 is the start of a broken character",
       Characters::utf8,
       "\xe3"
       "5",
       {"5"}},
      {"UTF-8: a broken character leaves the next key whole",
       Characters::utf8,
       "\xc3\x1b[A",
       {ext(72)}},
      {"8-bit: E3 and C3", Characters::eight_bit, "\xe3\xc3", {ext(46), ext(46)}},
      {"8-bit: every byte a character",
       Characters::eight_bit,
       "\xe9\xa3"
       "5\xe4",
       {"5"}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes, c.characters), c.keys) << c.what;
}

// The same eighth bit on V and R: Alt-V is U+00F6 (U+00D6 with Shift), Alt-R U+00F2 (U+00D2).
TEST(KeyDecoder, EightBitMetaGivesAltVAndAltR) {
  EXPECT_EQ(decode("\xc3\xb6\xc3\x96\xc3\xb2\xc3\x92"),
            (std::vector{ext(47), ext(47), ext(19), ext(19)}));
  EXPECT_EQ(decode("\xf6\xd6\xf2\xd2", Characters::eight_bit),
            (std::vector{ext(47), ext(47), ext(19), ext(19)}));
  // Only Latin-1's upper half: a character further on whose low bits are those of an ASCII v is
  // no key.
  EXPECT_TRUE(decode("\xc7\xb6\xc7\xa3").empty());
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

// Bytes that arrive a read at a time, on a clock the test moves.
class Terminal {
 public:
  void send(std::string_view bytes) { waiting_ += bytes; }
  void later(std::chrono::milliseconds by) { now_ += by; }

  // The keys of the bytes that wait; a paste as "paste:" and its text, or "cut short".
  std::vector<std::string> keys() {
    std::vector<std::string> out;
    for (std::string key = decoder_.next_key(read_); !key.empty(); key = decoder_.next_key(read_)) {
      if (key != keys::paste) {
        out.push_back(key);
        continue;
      }
      const Paste paste = decoder_.take_paste();
      out.push_back(paste.cut_short ? "cut short" : "paste:" + paste.text);
    }
    return out;
  }

 private:
  std::string waiting_;
  std::size_t at_ = 0;
  std::chrono::steady_clock::time_point now_{};
  KeyDecoder decoder_{25, KeyDecoder::Characters::utf8, [this] { return now_; }};
  KeyDecoder::ByteReader read_ = [this](int) {
    return at_ < waiting_.size() ? static_cast<unsigned char>(waiting_[at_++]) : -1;
  };
};

using Keys = std::vector<std::string>;

TEST(KeyDecoder, APasteIsTakenWholeAndNoneOfItIsAKey) {
  struct Case {
    const char* what;
    std::string bytes;
    Keys keys;
  };
  const Case cases[] = {
      {"keys around a paste", "1\x1b[200~12.50\r\n-3\x1b[201~2", {"1", "paste:12.50\r\n-3", "2"}},
      {"letters, Esc and sequences inside",
       "\x1b[200~T\x1b\x1b[A\x1b[21~q\x1b[201~",
       {"paste:T\x1b\x1b[A\x1b[21~q"}},
      {"something like the closing bracket",
       "\x1b[200~\x1b[20x\x1b[2011~\x1b[201~",
       {"paste:\x1b[20x\x1b[2011~"}},
      {"an empty paste", "\x1b[200~\x1b[201~", {"paste:"}},
      {"two pastes", "\x1b[200~1\x1b[201~\x1b[200~2\x1b[201~", {"paste:1", "paste:2"}},
      {"characters outside ASCII are kept", "\x1b[200~\xc2\xbd\x1b[201~", {"paste:\xc2\xbd"}},
  };
  for (const Case& c : cases) {
    Terminal terminal;
    terminal.send(c.bytes);
    EXPECT_EQ(terminal.keys(), c.keys) << c.what;
  }
}

// Wherever the terminal's writes break a paste, even inside its brackets, nothing of it comes
// out until its end.
TEST(KeyDecoder, APasteMayArriveOverSeveralReads) {
  const std::string bytes = "\x1b[200~12\n7\x1b[201~5";
  for (std::size_t split = 6; split < bytes.size() - 1; ++split) {
    SCOPED_TRACE(split);
    Terminal terminal;
    terminal.send(bytes.substr(0, split));
    EXPECT_EQ(terminal.keys(), Keys{});
    terminal.later(std::chrono::milliseconds(1500));
    terminal.send(bytes.substr(split));
    EXPECT_EQ(terminal.keys(), (Keys{"paste:12\n7", "5"}));
  }
}

// A paste whose end does not come in time is given up; the bytes after that are keys again.
TEST(KeyDecoder, AnUnendedPasteIsCutShortAfterAPause) {
  Terminal terminal;
  terminal.send("\x1b[200~12");
  EXPECT_EQ(terminal.keys(), Keys{});
  terminal.later(KeyDecoder::paste_pause - std::chrono::milliseconds(1));
  EXPECT_EQ(terminal.keys(), Keys{});
  terminal.later(std::chrono::milliseconds(1));
  EXPECT_EQ(terminal.keys(), Keys{"cut short"});
  terminal.send("7");
  EXPECT_EQ(terminal.keys(), Keys{"7"});
}

// A paste holds at most paste_limit bytes; a longer one is cut short, and the rest of it still
// passes unkept until its end, so that none of it becomes keys.
TEST(KeyDecoder, ALongPasteIsCutShort) {
  const std::size_t limit = KeyDecoder::paste_limit;
  Terminal fits;
  fits.send("\x1b[200~" + std::string(limit, '1') + "\x1b[201~");
  EXPECT_EQ(fits.keys(), Keys{"paste:" + std::string(limit, '1')});

  Terminal too_long;
  too_long.send("\x1b[200~" + std::string(limit + 1, '1'));
  too_long.send(std::string(100 * limit, 'T') + "\x1b[201~7");
  EXPECT_EQ(too_long.keys(), (Keys{"cut short", "7"}));
}

}  // namespace
}  // namespace quelbex
