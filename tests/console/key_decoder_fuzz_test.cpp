#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/key_decoder.h"

// Streams of bytes no terminal would send in that order, and streams of real sequences cut at
// every point: the decoder takes every byte into a key or into nothing, reads no further than the
// key in hand needs, and starts afresh after every pause.
namespace quelbex {
namespace {

constexpr int escape_delay = 25;

// Bytes as they reach the decoder. Before a byte marked as late there is a pause longer than the
// escape delay: every read gives nothing until the decoder has handed back control.
class Feed {
 public:
  void add(std::string_view bytes, bool late = false) {
    for (char c : bytes) {
      bytes_.push_back(c);
      late_.push_back(late);
      late = false;
    }
  }
  int read(int timeout_ms) {
    EXPECT_TRUE(timeout_ms == 0 || timeout_ms == escape_delay) << "waited " << timeout_ms;
    if (at_ >= bytes_.size() || (late_[at_] && !arrived_)) return -1;
    arrived_ = false;
    return static_cast<unsigned char>(bytes_[at_++]);
  }
  // The decoder gave back control: the pause is over and the late byte has come.
  void time_passes() { arrived_ = true; }
  bool used_up() const { return at_ >= bytes_.size(); }
  std::size_t position() const { return at_; }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::string bytes_;
  std::vector<bool> late_;
  std::size_t at_ = 0;
  bool arrived_ = false;
};

struct Decoded {
  std::vector<std::string> keys;
  std::vector<std::size_t> read_up_to;  // for each key, how many bytes had been read
};

// Runs the decoder as the console does, until every byte has been given.
Decoded decode_all(Feed& feed) {
  KeyDecoder decoder(escape_delay);
  const KeyDecoder::ByteReader read = [&feed](int timeout_ms) { return feed.read(timeout_ms); };
  Decoded out;
  for (;;) {
    std::string key = decoder.next_key(read);
    if (!key.empty()) {
      out.keys.push_back(std::move(key));
      out.read_up_to.push_back(feed.position());
      continue;
    }
    if (feed.used_up()) break;
    feed.time_passes();
  }
  // Nothing is kept back once the input has run dry.
  const KeyDecoder::ByteReader nothing = [](int) { return -1; };
  EXPECT_EQ(decoder.next_key(nothing), "");
  return out;
}

std::vector<std::string> keys_of(std::string_view bytes) {
  Feed feed;
  feed.add(bytes);
  return decode_all(feed).keys;
}

constexpr std::string_view function_keys[] = {keys::f1, keys::f2, keys::f3, keys::f4, keys::f5,
                                              keys::f6, keys::f7, keys::f8, keys::f9, keys::f10};

// A piece of input and the keys it gives.
struct Token {
  std::string bytes;
  std::vector<std::string> keys;
};

// Every sequence the decoder knows, and a selection of those it drops.
std::vector<Token> sequences() {
  std::vector<Token> known;
  const char* const tilde[] = {"11", "12", "13", "14", "15", "17", "18", "19", "20", "21"};
  for (int n = 0; n < 10; ++n) {
    known.push_back({std::string("\x1b[") + tilde[n] + "~", {std::string(function_keys[n])}});
  }
  for (const char* end : {"\x1b[4~", "\x1b[8~", "\x1b[F", "\x1bOF", "\x1b[1F"}) {
    known.push_back({end, {std::string(keys::end)}});
  }
  for (const char* home : {"\x1b[1~", "\x1b[7~"}) {
    known.push_back({home, {std::string(keys::home)}});
  }
  known.push_back({"\x1b[5~", {std::string(keys::page_up)}});
  known.push_back({"\x1b[6~", {std::string(keys::page_down)}});
  known.push_back({"\x1b[21;3~", {std::string(keys::alt_f10)}});
  const std::pair<char, std::string_view> cursor[] = {
      {'A', keys::up}, {'B', keys::down}, {'C', keys::right}, {'D', keys::left}, {'H', keys::home},
      {'P', keys::f1}, {'Q', keys::f2},   {'R', keys::f3},    {'S', keys::f4},
  };
  for (const auto& [final, key] : cursor) {
    for (const char* intro : {"\x1b[", "\x1b[1", "\x1bO"}) {
      known.push_back({intro + std::string(1, final), {std::string(key)}});
    }
  }
  for (char final = 'A'; final <= 'E'; ++final) {
    known.push_back({"\x1b[[" + std::string(1, final), {std::string(function_keys[final - 'A'])}});
  }
  for (char final = 'p'; final <= 'y'; ++final) {
    known.push_back({"\x1bO" + std::string(1, final), {std::string(1, '0' + (final - 'p'))}});
  }
  const std::string_view keypad_finals = "nkmjoMX", keypad_keys = ".+-*/\r=";
  for (std::size_t i = 0; i < keypad_finals.size(); ++i) {
    known.push_back({"\x1bO" + std::string(1, keypad_finals[i]), {std::string(1, keypad_keys[i])}});
  }
  for (const auto& [letters, key] :
       {std::pair{"cC", keys::alt_c}, std::pair{"vV", keys::alt_v}, std::pair{"rR", keys::alt_r}}) {
    for (const char* letter = letters; *letter != '\0'; ++letter) {
      known.push_back({"\033" + std::string(1, *letter), {std::string(key)}});
    }
  }
  // Dropped whole: modified keys, keys the calculator has no use for, answers to queries.
  for (const char* dropped :
       {"\x1b[1;5A", "\x1b[1;2P", "\x1b[3~", "\x1b[2~", "\x1b[5;5~", "\x1b[99~", "\x1b[?1;2c",
        "\x1b[24;80R", "\x1bO2P", "\x1bO5A", "\x1b[[Z", "\x1bx", "\0335", "\x1b\r"}) {
    known.push_back({dropped, {}});
  }
  return known;
}

TEST(KeyDecoderFuzz, EveryPrefixOfASequenceGivesNothingAndLeavesTheNextKeyWhole) {
  const std::string up = "\x1b[A";
  for (const Token& sequence : sequences()) {
    for (std::size_t length = 1; length < sequence.bytes.size(); ++length) {
      const std::string prefix = sequence.bytes.substr(0, length);
      SCOPED_TRACE(::testing::PrintToString(prefix));
      // A lone Esc is the Esc key; any longer prefix is a sequence broken off.
      const std::vector<std::string> broken =
          length == 1 ? std::vector<std::string>{"\x1b"} : std::vector<std::string>{};

      // Broken off by a pause, then a digit.
      Feed paused;
      paused.add(prefix);
      paused.add("7", true);
      std::vector<std::string> expected = broken;
      expected.push_back("7");
      EXPECT_EQ(decode_all(paused).keys, expected);

      // Broken off by the next sequence, which still counts.
      expected = broken;
      expected.push_back(std::string(keys::up));
      EXPECT_EQ(keys_of(prefix + up), expected);
    }
  }
}

TEST(KeyDecoderFuzz, OverlongSequencesAreDroppedWhole) {
  const std::string ones(1000, '1');
  const std::string params = [] {
    std::string p;
    for (int i = 0; i < 300; ++i) p += "21;";
    return p + "3";
  }();
  for (const std::string& sequence :
       {"\x1b[" + ones + "A", "\x1b[" + ones + "~", "\x1b[" + params + "~", "\x1bO" + ones + "P",
        "\x1b[" + std::string(500, ' ') + "A"}) {
    SCOPED_TRACE(sequence.substr(0, 8));
    EXPECT_EQ(keys_of(sequence + "7"), std::vector<std::string>{"7"});
  }
}

// Real input, piece by piece, with pauses between some pieces: each key comes out exactly, and
// when it does the decoder has read no byte past the end of its own piece.
TEST(KeyDecoderFuzz, AMillionBytesOfRealInputGiveTheirKeysAndReadNoFurther) {
  std::vector<Token> tokens = sequences();
  for (int c = 0x20; c < 0x7f; ++c)
    tokens.push_back({std::string(1, char(c)), {std::string(1, char(c))}});
  tokens.push_back({"\r", {"\r"}});
  tokens.push_back({"\n", {"\r"}});
  tokens.push_back({"\x7f", {"\b"}});
  tokens.push_back({"\b", {"\b"}});
  tokens.push_back({"\t", {"\t"}});
  for (const char* outside_ascii :
       {"\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\x85", "\xff"}) {
    tokens.push_back({outside_ascii, {}});
  }
  tokens.push_back({"\xc3\xa3", {std::string(keys::alt_c)}});  // xterm's eight-bit Alt-C
  tokens.push_back({"\xc3\x83", {std::string(keys::alt_c)}});
  tokens.push_back({"\xc3\xb6", {std::string(keys::alt_v)}});  // and Alt-V, Alt-R
  tokens.push_back({"\xc3\xb2", {std::string(keys::alt_r)}});
  const Token lone_esc{"\x1b", {"\x1b"}};

  for (const std::uint32_t seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, tokens.size());  // the last: a lone Esc
    std::bernoulli_distribution pause(0.05);
    Feed feed;
    std::vector<std::string> expected;
    std::vector<std::size_t> ends;
    bool pause_next = false;
    while (feed.size() < 500'000) {
      const std::size_t n = pick(random);
      const Token& token = n == tokens.size() ? lone_esc : tokens[n];
      feed.add(token.bytes, pause_next || pause(random));
      // A lone Esc is only lone when nothing follows within the delay.
      pause_next = n == tokens.size();
      for (const auto& key : token.keys) {
        expected.push_back(key);
        ends.push_back(feed.size());
      }
    }
    const Decoded got = decode_all(feed);
    ASSERT_EQ(got.keys.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
      ASSERT_EQ(got.keys[k], expected[k]) << "key " << k;
      ASSERT_EQ(got.read_up_to[k], ends[k]) << "key " << k << " read past its bytes";
    }
  }
}

// Whatever the bytes, every key is one the calculator knows, and a pause is a clean break: the
// stream decodes to the keys of its pieces between pauses, each decoded alone.
TEST(KeyDecoderFuzz, AMillionRandomBytesGiveOnlyKeysAndBreakCleanlyAtPauses) {
  std::set<std::string> valid;
  for (int b = 0; b < 0x80; ++b) {
    if (b != '\n' && b != 0x7f) valid.insert(std::string(1, char(b)));
  }
  for (const std::string_view key :
       {keys::alt_c, keys::alt_v, keys::alt_r, keys::up, keys::down, keys::left, keys::right,
        keys::home, keys::end, keys::page_up, keys::page_down, keys::alt_f10}) {
    valid.emplace(key);
  }
  for (const std::string_view key : function_keys) valid.emplace(key);

  // Bytes weighted towards the ones sequences are made of.
  const std::string_view common = "\x1b\x1b\x1b\x1b[[[[OO0123456789;;~~ABCDFHPQRSpqyMmck\r\x7f";
  for (const std::uint32_t seed : {7u, 8u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::bernoulli_distribution from_common(0.7), pause(0.03);
    std::uniform_int_distribution<int> any_byte(0, 255);
    std::uniform_int_distribution<std::size_t> common_byte(0, common.size() - 1);
    std::vector<std::string> pieces(1);
    for (std::size_t total = 0; total < 500'000; ++total) {
      if (pause(random)) pieces.emplace_back();
      char c = from_common(random) ? common[common_byte(random)] : char(any_byte(random));
      // Pasting has tests of its own; a paste is never begun here by chance.
      std::string& piece = pieces.back();
      if (c == '~' && piece.size() >= 5 &&
          (piece.ends_with("\x1b[200") || piece.ends_with("\x1b[201"))) {
        c = 'x';
      }
      piece += c;
    }

    Feed feed;
    std::vector<std::string> expected;
    for (const auto& piece : pieces) {
      feed.add(piece, true);
      for (auto& key : keys_of(piece)) expected.push_back(std::move(key));
    }
    const Decoded got = decode_all(feed);
    EXPECT_TRUE(feed.used_up());
    EXPECT_EQ(got.keys, expected);
    for (const auto& key : got.keys) {
      ASSERT_TRUE(valid.contains(key)) << ::testing::PrintToString(key);
    }
  }
}

}  // namespace
}  // namespace quelbex
