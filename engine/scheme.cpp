/*
 * Builds the fixed glyph strings of the face and colour dialog, and fills the attribute strings of
 * a ColourScheme. set_default_colours sets the chosen colours and sizes the swatch strings to 59
 * cells. reset_swatches writes into those cells, so it needs them sized first. set_mono_scheme, or
 * set_colour_scheme working from chosen_outline_colour and chosen_key_colour, then derives the
 * row, key-cap and dialog attributes.
 */
#include "engine/scheme.h"

#include "console/cp437.h"

namespace quelbex {

namespace {

using cp437::repeat;

char byte(int value) {
  return static_cast<char>(value);
}

// n caps of three cells, a prefix of gap blanks before every cap but the first.
std::string caps(int n, int gap, auto cap) {
  // Six caps with a gap of 2 give 6*3 + 5*2 = 28 cells; fifteen caps with a gap of 1 give 15*3 +
  // 14 = 59, the lengths the header lists.
  std::string text;
  for (int k = 0; k < n; ++k) {
    if (k > 0) text += repeat(' ', gap);
    text += cap(k);
  }
  return text;
}

std::string three(int left, int middle, int right) {
  return {byte(left), byte(middle), byte(right)};
}

}  // namespace

ConstantTexts build_constant_texts() {
  ConstantTexts t;
  t.bottom_frame_line = byte(200) + repeat(byte(205), 78) + byte(188);
  t.hex_cap_top = caps(6, 2, [](int) { return three(218, 196, 191); });
  // 'A' + k labels the six caps A to F, and the fifteen swatches A to O.
  t.hex_cap_middle = caps(6, 2, [](int k) { return three(179, 'A' + k, 179); });
  t.hex_cap_bottom = caps(6, 2, [](int) { return three(192, 196, 217); });
  t.hex_cap_blank = repeat(' ', 28);
  t.swatch_tops = caps(15, 1, [](int) { return three(218, 196, 191); });
  t.swatch_letters = caps(15, 1, [](int k) { return three(179, 'A' + k, 179); });
  t.swatch_bottoms = caps(15, 1, [](int) { return three(192, 196, 217); });
  t.dialog_blank_row = byte(186) + repeat(' ', 61) + byte(186);
  return t;
}

void set_default_colours(ColourScheme& c) {
  c.chosen_outline_colour = 9;
  c.chosen_key_colour = 14;
  c.box_attribute = 30;
  // The box colours copy the chosen ones, so they must be assigned after them.
  c.box_text_colour = c.chosen_key_colour;
  c.box_back_colour = c.chosen_outline_colour;
  c.swatch_frame_attrs = repeat(byte(9), 59);
  c.swatch_letter_attrs = repeat(byte(14), 59);
  c.colour_display = 'Y';
}

void set_mono_scheme(ColourScheme& c) {
  c.outline_colour = 7;
  c.display_colour = 7;
  c.outline_row_attrs = repeat(byte(7), 80);
  c.hex_frame_attrs = repeat(byte(7), 28);
  c.hex_label_attrs = repeat(byte(7), 28);
  c.colour_display = 'N';
  c.dialog_side_attrs = byte(112) + repeat(byte(7), 61) + byte(112);
  c.box_text_colour = 0;
  c.box_back_colour = 7;
}

void set_colour_scheme(ColourScheme& c) {
  const char outline = byte(c.chosen_outline_colour);
  c.outline_colour = c.chosen_outline_colour;
  c.display_colour = c.chosen_key_colour;
  c.outline_row_attrs = repeat(outline, 80);
  c.hex_frame_attrs = repeat(outline, 28);
  c.hex_label_attrs = repeat(outline, 28);
  // Cap k starts at cell 5k, so its middle cell is 5k + 1: cells 1, 6, 11, 16, 21, 26, the
  // positions minus one. Only the letters take the key colour; the cap sides keep the outline
  // colour.
  for (int position : {2, 7, 12, 17, 22, 27}) {
    c.hex_label_attrs[static_cast<std::size_t>(position - 1)] = byte(c.chosen_key_colour);
  }
  c.dialog_side_attrs = byte(c.box_attribute) + repeat(byte(7), 61) + byte(c.box_attribute);
}

// Gives each swatch its own colour. The letters and the gaps between swatches keep theirs.
void reset_swatches(ColourScheme& c) {
  for (int swatch = 1; swatch <= 15; ++swatch) {
    // Swatch 1 covers cells 0 to 2 and its gap is cell 3; swatch 15 starts at 56 and ends at cell
    // 58, the last of 59.
    const auto first = static_cast<std::size_t>(4 * (swatch - 1));  // a swatch and its gap: 4
    c.swatch_frame_attrs[first] = c.swatch_frame_attrs[first + 1] =
        c.swatch_frame_attrs[first + 2] = byte(swatch);
    // In the letter row only the two sides take the colour; the letter at first + 1 keeps its own.
    c.swatch_letter_attrs[first] = c.swatch_letter_attrs[first + 2] = byte(swatch);
  }
}

}  // namespace quelbex
