#pragma once

#include <string>

namespace quelbex {

// The colour variables. The user chooses an outline colour and a key colour; every other colour
// is derived from the two, or replaced by the monochrome set-up.
struct ColourScheme {
  int chosen_outline_colour = 9;
  int chosen_key_colour = 14;
  int box_attribute = 30;
  int box_text_colour = 14;
  int box_back_colour = 9;
  int outline_colour = 9;
  int display_colour = 14;
  char colour_display = 'Y';  // 'Y' while the colour set-up is in force, 'N' after monochrome

  // Attribute strings for the cell operations.
  std::string outline_row_attrs;    // 80: row 24 of the face
  std::string hex_frame_attrs;      // 28: top and bottom rows of the hex key caps
  std::string hex_label_attrs;      // 28: middle row of the hex key caps
  std::string dialog_side_attrs;    // 63: inner rows of the colour dialog
  std::string swatch_frame_attrs;   // 59: swatch top and bottom rows
  std::string swatch_letter_attrs;  // 59: swatch letter row
};

// Texts built once at start-up for the cell operations (code page 437 glyphs).
struct ConstantTexts {
  std::string bottom_frame_line;  // 80
  std::string hex_cap_top;        // 28
  std::string hex_cap_middle;     // 28
  std::string hex_cap_bottom;     // 28
  std::string hex_cap_blank;      // 28
  std::string swatch_tops;        // 59
  std::string swatch_letters;     // 59
  std::string swatch_bottoms;     // 59
  std::string dialog_blank_row;   // 63
};

ConstantTexts build_constant_texts();

// Start-up defaults: the chosen colours, the box colours and the swatch strings.
void set_default_colours(ColourScheme& c);
// Every colour of the face from the monochrome set-up, or from the two chosen colours.
void set_mono_scheme(ColourScheme& c);
void set_colour_scheme(ColourScheme& c);
// Gives each swatch of the colour dialog its own colour.
void reset_swatches(ColourScheme& c);

}  // namespace quelbex
