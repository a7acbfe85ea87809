#include "engine/colour_file.h"

#include <optional>
#include <string>

#include "console/whole_files.h"

namespace quelbex {

namespace {

// The ranges of every byte the colour dialog can write. Anything else is a damaged file.
bool colours_in_range(const ColourRecord& r) {
  const int outline = r[0], key = r[1], box_attribute = r[2], box_text = r[3], box_back = r[4];
  return outline >= 1 && outline <= 15 && key >= 1 && key <= 15 && key != 8 &&
         box_attribute <= 127 && box_text <= 15 && box_back >= 1 && box_back <= 15;
}

// The record and its line end: the file's first seven bytes.
constexpr std::size_t record_line_length = 7;

}  // namespace

void load_colour_file(ColourScheme& c) {
  const std::optional<std::string> line = read_whole_file(colour_file_name, record_line_length);
  if (!line || line->size() < record_line_length) return;
  ColourRecord record{};
  for (std::size_t i = 0; i < record.size(); ++i)
    record[i] = static_cast<unsigned char>((*line)[i]);
  if (record == mono_record) {
    set_mono_scheme(c);
    return;
  }
  if (!colours_in_range(record)) return;
  c.chosen_outline_colour = record[0];
  c.chosen_key_colour = record[1];
  c.box_attribute = record[2];
  c.box_text_colour = record[3];
  c.box_back_colour = record[4];
}

ColourRecord colour_record_of(const ColourScheme& c) {
  return {
      static_cast<unsigned char>(c.chosen_outline_colour),
      static_cast<unsigned char>(c.chosen_key_colour), static_cast<unsigned char>(c.box_attribute),
      static_cast<unsigned char>(c.box_text_colour), static_cast<unsigned char>(c.box_back_colour)};
}

bool save_colour_file(const ColourRecord& record) {
  std::string line(record.begin(), record.end());
  line += "\r\n";
  // A new colour file is an ordinary file of the user's: readable by all, as the umask allows.
  return write_whole_file(colour_file_name, line, 0666);
}

}  // namespace quelbex
