#include "commands/colour_dialog.h"

#include <optional>
#include <string>
#include <string_view>

#include "commands/clear.h"
#include "console/console.h"
#include "console/cp437.h"
#include "engine/colour_file.h"
#include "engine/machine.h"
#include "engine/scheme.h"
#include "screen/boxes.h"
#include "screen/clock.h"
#include "screen/face.h"

namespace quelbex {

namespace {

using namespace cp437;

// The dialog covers rows 10-19, columns 8-70; the swatches sit in rows 14-16 from column 10.
constexpr int dialog_top = 10;
constexpr int dialog_left = 8;
constexpr int dialog_height = 10;
constexpr int dialog_width = 63;
constexpr int swatch_left = 10;
constexpr int swatch_width = 59;
constexpr int echo_column = 59;

// Colours may change only on an empty tape. Shows the notice until any key comes.
void show_clear_first_notice(Machine& m, Console& con) {
  const Box box = open_box(m, con, 12, 27,
                           {" MACHINE MUST BE CLEARED BEFORE CHANGING COLORS ",
                            "           PRESS ANY KEY TO CONTINUE            "});
  error_beep(con);
  // The program is ending: the notice is left as it stands.
  if (wait_for_box_key(m, con, Clock::ticks).empty()) return;
  close_box(con, box);
}

// One row of the dialog frame with a prompt inside: the sides in the box colours, the inside in
// the key colour on black, the text starting at the given column.
void draw_prompt_row(Machine& m, Console& con, int row, int text_column, std::string_view text) {
  const ColourScheme& c = m.colours;
  con.set_colours(c.box_text_colour, c.box_back_colour);
  print_at(con, row, dialog_left, std::string(1, double_vertical));
  print_at(con, row, dialog_left + dialog_width - 1, std::string(1, double_vertical));

  const int inside_left = dialog_left + 1;
  std::string inside = repeat(' ', dialog_width - 2);
  inside.replace(static_cast<std::size_t>(text_column - inside_left), text.size(), text);
  con.set_colours(c.display_colour, 0);
  print_at(con, row, inside_left, inside);
}

void draw_swatches(Machine& m, Console& con) {
  const ColourScheme& c = m.colours;
  con.writescreenarea(14, swatch_left, 1, swatch_width, m.texts.swatch_tops, c.swatch_frame_attrs);
  con.writescreenarea(15, swatch_left, 1, swatch_width, m.texts.swatch_letters,
                      c.swatch_letter_attrs);
  con.writescreenarea(16, swatch_left, 1, swatch_width, m.texts.swatch_bottoms,
                      c.swatch_frame_attrs);
}

void draw_dialog(Machine& m, Console& con) {
  const ColourScheme& c = m.colours;
  const std::string edge = repeat(double_horizontal, dialog_width - 2);

  con.set_colours(c.box_text_colour, c.box_back_colour);
  print_at(con, 10, dialog_left, double_top_left + edge + double_top_right);
  draw_prompt_row(m, con, 11, 16, "PRESS LETTER OF COLOR FOR SCREEN OUTLINES:");

  std::string inner_rows;
  std::string inner_attrs;
  for (int row = 12; row <= 17; ++row) {
    inner_rows += m.texts.dialog_blank_row;
    inner_attrs += c.dialog_side_attrs;
  }
  con.writescreenarea(12, dialog_left, 6, dialog_width, inner_rows, inner_attrs);

  draw_prompt_row(m, con, 18, 29, "(PRESS 'Esc' TO CANCEL)");
  con.set_colours(c.box_text_colour, c.box_back_colour);
  print_at(con, 19, dialog_left, double_bottom_left + edge + double_bottom_right);

  draw_swatches(m, con);
}

// After the outline letter, every swatch shows its frame in the chosen outline colour around its
// letter in its own colour, as the keys will look.
void preview_key_colours(Machine& m, Console& con, int outline) {
  ColourScheme& c = m.colours;
  for (int swatch = 1; swatch <= 15; ++swatch) {
    const auto first = static_cast<std::size_t>(4 * (swatch - 1));  // a swatch and its gap: 4
    c.swatch_frame_attrs[first] = c.swatch_frame_attrs[first + 1] =
        c.swatch_frame_attrs[first + 2] = static_cast<char>(outline);
    c.swatch_letter_attrs[first] = c.swatch_letter_attrs[first + 2] = static_cast<char>(outline);
    c.swatch_letter_attrs[first + 1] = static_cast<char>(swatch);
  }
  draw_swatches(m, con);
}

struct ColourChoice {
  int outline;
  int key;
};

// The dialog itself: an outline letter, then a key letter. Nothing when the user cancels with
// Esc (the screen is restored) or the program ends while the dialog waits.
std::optional<ColourChoice> pick_colours(Machine& m, Console& con) {
  reset_swatches(m.colours);
  const Box dialog = cover_area(con, dialog_top, dialog_left, dialog_height, dialog_width);
  draw_dialog(m, con);

  bool outline_chosen = false;
  int prompt_row = 11;
  int outline = 0;
  for (;;) {
    con.set_colours(m.colours.display_colour, 0);
    con.move_cursor(prompt_row, echo_column);
    const std::string key = con.read_key();
    con.set_cursor_visible(true);

    if (key == keys::esc) {
      close_box(con, dialog);
      return std::nullopt;
    }
    char upper = key.size() == 1 ? key[0] : '\0';
    if (upper >= 'a' && upper <= 'z') upper = static_cast<char>(upper - 'a' + 'A');
    if (upper < 'A' || upper > 'O') {
      refresh_clock(m, con);
      // The program is ending: the dialog is left as it stands.
      if (key.empty() && !wait_a_moment(m, con)) return std::nullopt;
      continue;
    }

    const int n = upper - 'A' + 1;  // A = 1 ... O = 15, the colour numbers
    print_at(con, prompt_row, echo_column, std::string(1, upper));

    if (outline_chosen) return ColourChoice{outline, n};
    outline = n;
    preview_key_colours(m, con, outline);
    con.set_colours(m.colours.display_colour, 0);
    print_at(con, 12, 27, "PRESS LETTER OF COLOR FOR KEYS:");
    outline_chosen = true;
    prompt_row = 12;
  }
}

// The whole scheme follows from the two chosen colours. Box text that would vanish on its own
// background (the same colour, or its bright or dark twin) becomes black.
void derive_scheme(ColourScheme& c, int outline, int key) {
  if (key == 8) key = 7;  // dark grey keys would be unreadable on black
  c.box_text_colour = key;
  c.box_back_colour = outline;
  if (key == outline || key - outline == 8 || outline - key == 8) c.box_text_colour = 0;
  c.chosen_outline_colour = outline;
  c.chosen_key_colour = key;
  c.box_attribute = c.box_text_colour + 16 * (outline % 8);
}

enum class WriteAnswer { retry, give_up, program_ended };

// The colour file could not be written: Enter tries again, Esc gives up.
WriteAnswer ask_after_write_failure(Machine& m, Console& con) {
  const Box box =
      open_box(m, con, 12, 17,
               {"           UNABLE TO WRITE COLOR FILE           ",
                "      DISK NOT READY OR IS WRITE PROTECTED      ",
                " CORRECT AND PRESS " + std::string(enter_symbol) + " OR PRESS 'Esc' TO CANCEL "});
  error_beep(con);
  const std::string key = wait_for_box_key(m, con, Clock::stands_still, [](std::string_view k) {
    return k == keys::enter || k == keys::esc;
  });
  // The program is ending: the box is left as it stands.
  if (key.empty()) return WriteAnswer::program_ended;
  close_box(con, box);
  return key == keys::enter ? WriteAnswer::retry : WriteAnswer::give_up;
}

// What the user asked for: colours of their choice (Alt-C) or the monochrome face (Alt-F10).
enum class Wanted { chosen_colours, monochrome };

// Saves the choice, asking again for as long as the user wants to retry. The monochrome set-up
// takes effect only once its record is safely in the file. False when the program ends first.
bool save_choice(Machine& m, Console& con, Wanted wanted) {
  for (;;) {
    const bool monochrome = wanted == Wanted::monochrome;
    const ColourRecord record = monochrome ? mono_record : colour_record_of(m.colours);
    if (save_colour_file(record)) {
      if (monochrome) set_mono_scheme(m.colours);
      return true;
    }
    switch (ask_after_write_failure(m, con)) {
      case WriteAnswer::retry:
        continue;
      case WriteAnswer::give_up:
        return true;
      case WriteAnswer::program_ended:
        return false;
    }
  }
}

// Alt-C and Alt-F10 share everything after the choice of colours.
void change_colours(Machine& m, Console& con, Wanted wanted) {
  if (m.tape_count != 0) return show_clear_first_notice(m, con);

  if (wanted == Wanted::chosen_colours) {
    const std::optional<ColourChoice> choice = pick_colours(m, con);
    if (!choice) return;
    derive_scheme(m.colours, choice->outline, choice->key);
    set_colour_scheme(m.colours);  // the new colours are in force from here on, saved or not
  }

  if (!save_choice(m, con, wanted)) return;
  // The face is drawn anew, date panel and all, even when monochrome was given up.
  draw_face(m, con);
  clear_machine(m, con);
}

}  // namespace

void colour_dialog(Machine& m, Console& con) {
  change_colours(m, con, Wanted::chosen_colours);
}

void switch_to_monochrome(Machine& m, Console& con) {
  change_colours(m, con, Wanted::monochrome);
}

}  // namespace quelbex
