// The program's behaviour, recorded key by key for six scenes of a few thousand keys each, and
// compared with the recording kept in tests/app/recording/*.txt. A rearrangement of the code that
// should change nothing must leave every recording as it is. When behaviour changes on purpose,
// record anew and commit the files with the change:
//
//   QUELBEX_RECORD=1 build/tests/quelbex_tests --gtest_filter='Recording.*'
//
// The keys come from this file's own table and generator, fixed once and for all: a key added
// to the soak, or a new standard library, changes nothing here. The table leaves out A, G, K and
// # (and so the hexadecimal letter A), which are kept for new keys: a script without them must
// record the same before and after those keys arrive.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>

#include "tests/support/harness.h"
#include "tests/support/recorder.h"

namespace quelbex::testing {
namespace {

constexpr std::size_t keys_per_scene = 3000;

// One to seven digits, now and then with a point and decimals.
void figure(Script& s) {
  for (int i = 0, n = 1 + s.below(7); i < n; ++i) s.key(std::string(1, char('0' + s.below(10))));
  if (s.below(3) == 0) {
    s.type(".");
    for (int i = 0, n = s.below(4); i < n; ++i) s.key(std::string(1, char('0' + s.below(10))));
  }
}

void figure_added(Script& s) {
  figure(s);
  s.type(s.below(4) == 0 ? "-" : "+");
}

void operation(Script& s) {
  static const char* const operators[] = {"*", "/", "%", "x", "X"};
  static const std::string_view finishes[] = {"=", "=", keys::enter, "+"};
  figure(s);
  s.type(s.one_of(operators));
  figure(s);
  s.key(s.one_of(finishes));
}

// T, F8 or Esc and an answer; the answer that leaves is a move of its own.
void confirmation(Script& s) {
  static const std::string_view questions[] = {"T", "t", keys::f8, keys::esc};
  static const std::string_view answers[] = {"n", "N", keys::enter, "y", "Y"};
  const std::string_view question = s.one_of(questions);
  s.key(question);
  if (s.below(4) == 0) s.key(s.one_of({keys::esc, "5", idle, keys::up}));  // ignored by the box
  const std::string_view answer = s.one_of(answers);
  s.key(question == keys::esc && keys::is_letter(answer, 'Y') ? "n" : answer);
}

// The program ends; the scene starts again.
void leave(Script& s) {
  s.key(keys::esc).type(s.below(2) == 0 ? "y" : "Y");
}

// The Esc that closes a box, and often an Enter: should the box not have opened, the Esc asks
// whether to leave and the Enter answers no.
void closing_esc(Script& s) {
  s.key(keys::esc);
  if (s.below(3) != 0) s.key(keys::enter);
}

void editor_session(Script& s) {
  s.key(keys::f9);
  for (int i = 0, n = 1 + s.below(8); i < n; ++i) {
    switch (s.below(9)) {
      case 0:
      case 1:
        s.key(keys::up);
        break;
      case 2:
        s.key(keys::down);
        break;
      case 3:
      case 4:
        figure(s);
        s.type(s.below(3) == 0 ? "-" : "+");
        break;
      case 5:
        s.type("+");
        break;
      case 6:
        s.type(s.one_of({"l", "L", "."}));
        break;
      case 7:
        s.key(s.one_of({keys::enter, "\b", idle, keys::page_up, "b", "E", "*"}));
        break;
      default:
        figure(s);
        break;
    }
  }
  closing_esc(s);
}

// F10: the cursor moved, a value typed (now and then one above 12, whose error box takes the
// next key), then Enter or Esc.
void decimals_setting(Script& s) {
  s.key(keys::f10);
  for (int i = 0, n = s.below(3); i < n; ++i) {
    s.key(s.one_of({" ", "\b", keys::left, keys::right, idle, "x"}));
  }
  s.type(s.one_of({"2", "0", "7", "12", "13", "72", "99", "1 ", " 5", "  "}));
  if (s.below(5) == 0) {
    closing_esc(s);
    return;
  }
  s.key(keys::enter);
  if (s.below(2) == 0) s.key(s.one_of({keys::esc, keys::enter, "3", "4"}));
  if (s.below(2) == 0) s.key(s.one_of({keys::esc, keys::enter}));
}

// Colour letters without A, G and K.
const std::string colour_letters = "BCDEFHIJLMNObcdefhijlmno";

void colour_letter(Script& s) {
  s.key(std::string(
      1,
      colour_letters[static_cast<std::size_t>(s.below(static_cast<int>(colour_letters.size())))]));
}

void colour_choice(Script& s) {
  if (s.below(2) == 0) s.key(keys::f8).type("y");
  s.key(keys::alt_c);
  if (s.below(4) == 0) s.key(s.one_of({"3", keys::up, idle, "P"}));
  if (s.below(5) == 0) {
    closing_esc(s);
    return;
  }
  colour_letter(s);
  if (s.below(6) == 0) {
    closing_esc(s);
    return;
  }
  colour_letter(s);
}

// The colour file cannot be written: the box, a retry that fails, then a retry that works or
// giving up.
void colour_file_unwritable(Script& s) {
  s.then(Event::colour_file_blocked).key(keys::f8).type("y").key(keys::alt_c);
  colour_letter(s);
  colour_letter(s);
  s.type("5").key(keys::enter);
  s.then(Event::colour_file_freed).key(s.below(2) == 0 ? keys::enter : keys::esc);
}

// The printer stops part-way: the box, keys it drops, a retry that fails, then a retry once it
// works again, or the job cancelled.
void printing_fails(Script& s) {
  const long taken = s.below(100);
  s.then(Event::printer_fails, taken).type(s.below(2) == 0 ? "P" : "p");
  if (s.below(2) == 0) s.type("5");
  if (s.below(2) == 0) s.key(keys::enter);
  s.then(Event::printer_mended).key(s.below(3) == 0 ? keys::esc : keys::enter);
}

// A good paste: figures in the forms people copy, separated as columns and rows are.
void paste_figures(Script& s) {
  static const char* const separators[] = {"\n", "\r\n", " ", "\t"};
  std::string text;
  for (int i = 0, n = 1 + s.below(5); i < n; ++i) {
    if (i > 0) text += s.one_of(separators);
    const int whole = s.below(20000);
    const int cents = s.below(100);
    switch (s.below(5)) {
      case 0:
        text += std::to_string(whole);
        break;
      case 1:
        text +=
            std::to_string(whole) + "." + std::to_string(cents / 10) + std::to_string(cents % 10);
        break;
      case 2:
        text += std::to_string(whole / 1000) + "," + std::to_string(1000 + whole % 1000).substr(1) +
                ".50-";
        break;
      case 3:
        text += "-" + std::to_string(cents);
        break;
      default:
        text += "+" + std::to_string(whole) + ".5";
        break;
    }
  }
  if (s.below(3) == 0) text += "\n";
  s.paste(text);
}

// A paste that is refused whole.
void paste_junk(Script& s) {
  static const char* const junk[] = {"12 x 3", "1..5", "4,56",   "7\n-\n",
                                     "--3",    "1e5",  "sum: 9", "3/4"};
  if (s.below(4) == 0) {
    s.paste("123\n45", true);
  } else {
    s.paste(s.one_of(junk));
  }
}

void scroll(Script& s) {
  for (int i = 0, n = 1 + s.below(6); i < n; ++i) {
    s.key(s.one_of(
        {keys::up, keys::up, keys::down, keys::page_up, keys::page_down, keys::home, keys::end}));
  }
}

void idle_seconds(Script& s) {
  for (int i = 0, n = 1 + s.below(5); i < n; ++i) s.key(idle);
}

std::string figures_filling(int lines) {
  std::string text;
  for (int i = 1; i <= lines; ++i) {
    text += i % 50 == 0 ? "12.5\n" : std::to_string(i % 9 + 1) + "\n";
  }
  return text;
}

// Clears the nearly full tape and fills it again, with F8 in the full box or in the key loop.
void clear_and_fill(Script& s) {
  s.key(keys::f8).type("y").paste(figures_filling(990 + s.below(8)));
}

// An entry of the table: a single key, or a move of several.
struct Choice {
  Choice(int w, std::string_view k, void (*m)(Script&) = nullptr) : weight(w), key(k), move(m) {}
  int weight;
  std::string key;
  void (*move)(Script&);
};
using Table = std::vector<Choice>;

Table every_key() {
  Table table;
  const auto each = [&table](std::string_view characters, int weight) {
    for (char c : characters) table.push_back({weight, std::string(1, c)});
  };
  each("0123456789", 8);
  each(".", 8);
  each("+", 40);
  each("-", 15);
  each("=", 8);
  each("*/", 5);
  each("%", 3);
  each("xqlsp", 3);
  each("oinrty", 2);
  each("h", 1);
  each("m", 3);
  each("XQOINRLHMSTPY", 1);
  each("BCDEFbcdef", 1);
  each(" \t\b", 2);
  const Table others = {
      {10, keys::enter},
      {1, keys::esc},
      {10, idle},
      {10, keys::up},
      {6, keys::down},
      {2, keys::left},
      {2, keys::right},
      {2, keys::end},
      {3, keys::page_up},
      {3, keys::page_down},
      {3, keys::home},
      {1, delete_key},
      {2, keys::f1},
      {2, keys::f2},
      {2, keys::f3},
      {2, keys::f4},
      {2, keys::f5},
      {2, keys::f6},
      {2, keys::f7},
      {1, keys::f8},
      {3, keys::f9},
      {2, keys::f10},
      {1, keys::alt_c},
      {60, "", figure_added},
      {15, "", operation},
      {10, "", confirmation},
      {2, "", leave},
      {6, "", editor_session},
      {4, "", decimals_setting},
      {2, "", colour_choice},
      {3, "", printing_fails},
      {5, "", paste_figures},
      {2, "", paste_junk},
      {4, "", scroll},
      {3, "", idle_seconds},
  };
  table.insert(table.end(), others.begin(), others.end());
  return table;
}

// The same table with some weights changed, or entries added.
Table with(Table table, std::initializer_list<Choice> changes) {
  for (const Choice& change : changes) {
    auto at = std::find_if(table.begin(), table.end(), [&change](const Choice& c) {
      return c.key == change.key && c.move == change.move;
    });
    if (at == table.end()) {
      table.push_back(change);
    } else {
      at->weight = change.weight;
    }
  }
  return table;
}

// Draws from the table until the script holds at least `count` keys.
void draw(Script& s, const Table& table, std::size_t count) {
  int total = 0;
  for (const Choice& c : table) total += c.weight;
  while (s.steps.size() < count) {
    int pick = s.below(total);
    auto at = table.begin();
    for (; pick >= at->weight; ++at) pick -= at->weight;
    if (at->move != nullptr) {
      at->move(s);
    } else {
      s.key(at->key);
    }
  }
}

std::vector<Step> drawn(std::uint32_t seed, const Table& table) {
  Script s(seed);
  draw(s, table, keys_per_scene);
  s.steps.resize(keys_per_scene);
  return s.steps;
}

// Random keys, then the face switched to monochrome on an empty tape, which the colour file
// remembers: the program started again comes up monochrome.
std::vector<Step> open_road() {
  const Table table = every_key();
  Script s(1);
  draw(s, table, keys_per_scene - 200);
  s.key(keys::esc).key(keys::esc).type("n");  // whatever box is open closes, and leaving is refused
  s.key(keys::f8).type("y").key(keys::alt_f10);
  draw(s, table, keys_per_scene - 100);
  leave(s);
  draw(s, table, keys_per_scene);
  s.steps.resize(keys_per_scene);
  return s.steps;
}

std::vector<Step> typed(std::string_view characters) {
  Script s(0);
  s.type(characters);
  return s.steps;
}

Scene scene(std::string_view name) {
  const Table all = every_key();
  if (name == "open road") return {"open road", {}, open_road()};
  if (name == "nearly full tape") {
    Script start(0);
    start.paste(figures_filling(994));
    return {
        "nearly full tape", start.steps,
        drawn(2, with(all, {{4, "", clear_and_fill}, {4, "T"}, {3, keys::f8}, {2, keys::end}}))};
  }
  if (name == "hexadecimal") {
    return {"hexadecimal", typed("H"),
            drawn(3, with(all, {{3, "h"},
                                {1, "m"},
                                {0, "M"},
                                {6, "b"},
                                {6, "C"},
                                {6, "d"},
                                {6, "E"},
                                {6, "f"},
                                {3, "B"},
                                {3, "c"},
                                {3, "D"},
                                {3, "e"},
                                {3, "F"},
                                {1, "", decimals_setting}}))};
  }
  if (name == "operation pending") {
    return {"operation pending", typed("12*"),
            drawn(4, with(all, {{12, "*"},
                                {12, "/"},
                                {6, "%"},
                                {6, "x"},
                                {12, "="},
                                {2, "", editor_session},
                                {2, "", decimals_setting}}))};
  }
  if (name == "boxes open") {
    return {"boxes open", typed("5+7+"),
            drawn(5, with(all, {{20, "", editor_session},
                                {10, "", decimals_setting},
                                {20, "", confirmation},
                                {8, "", colour_choice},
                                {3, "", colour_file_unwritable},
                                {8, "", printing_fails},
                                {5, "P"},
                                {6, keys::esc},
                                {8, "T"},
                                {4, keys::alt_c},
                                {8, keys::up}}))};
  }
  return {"monochrome",
          {},
          drawn(6, with(all, {{5, keys::alt_c}, {5, keys::alt_f10}, {3, "", colour_choice}})),
          true};
}

std::filesystem::path recording_path(const Scene& s) {
  std::string file = s.name;
  std::replace(file.begin(), file.end(), ' ', '-');
  return std::filesystem::path(QUELBEX_RECORDING_DIR) / (file + ".txt");
}

void check(std::string_view name) {
  const Scene s = scene(name);
  const std::filesystem::path path = recording_path(s);
  const char* record = std::getenv("QUELBEX_RECORD");
  if (record != nullptr && *record != '\0') {
    std::ofstream(path, std::ios::binary) << recording_text(s, play(s));
    std::printf("recorded %s\n", path.c_str());
    return;
  }

  std::ifstream in(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto stored = read_recording(text);
  ASSERT_TRUE(stored) << "no recording in " << path << "; QUELBEX_RECORD=1 makes it";
  ASSERT_EQ(stored->script_digest, script_digest(s))
      << "The keys of the scene are not the recorded ones: the key table or its generator has "
         "changed. Record anew on purpose (QUELBEX_RECORD=1) if that was meant.";
  std::string difference;
  play(s, &stored->moments, &difference);
  if (!difference.empty()) {
    ADD_FAILURE() << "The program no longer does what " << path << " recorded.\n" << difference;
  }
}

const char* const scene_names[] = {"open road",         "nearly full tape", "hexadecimal",
                                   "operation pending", "boxes open",       "monochrome"};

TEST(Recording, ScriptsLeaveTheReservedKeysOut) {
  for (const char* name : scene_names) {
    const Scene s = scene(name);
    for (const auto* steps : {&s.start, &s.keys}) {
      for (const Step& step : *steps) {
        // A special key's second byte is a scan code, not a character.
        const std::string typed = keys::is_special(step.key) ? "" : step.key;
        for (const std::string& text : {typed, step.paste.text}) {
          EXPECT_EQ(text.find_first_of("AaGg#"), std::string::npos) << name << ": " << text;
        }
      }
    }
  }
}

TEST(Recording, TellsTheFirstDifference) {
  const Scene s{"sample", {}, typed("12+P")};
  const std::vector<Moment> moments = play(s);
  ASSERT_EQ(moments.size(), 5u);  // start-up and four keys
  EXPECT_EQ(read_recording(recording_text(s, moments))->moments, moments);

  std::vector<Moment> recorded = moments;
  recorded[4][printer] = "00000000";
  std::string difference;
  play(s, &recorded, &difference);
  EXPECT_NE(difference.find("run 1, after key 4 of 4: these differ: printer."), std::string::npos)
      << difference;
  EXPECT_NE(difference.find("The keys before it: 1 2 + P\n"), std::string::npos) << difference;
  EXPECT_NE(difference.find("\n 7 |"), std::string::npos) << difference;  // the screen
}

TEST(Recording, OpenRoad) {
  check("open road");
}

TEST(Recording, NearlyFullTape) {
  check("nearly full tape");
}

TEST(Recording, Hexadecimal) {
  check("hexadecimal");
}

TEST(Recording, OperationPending) {
  check("operation pending");
}

TEST(Recording, BoxesOpen) {
  check("boxes open");
}

TEST(Recording, Monochrome) {
  check("monochrome");
}

}  // namespace
}  // namespace quelbex::testing
