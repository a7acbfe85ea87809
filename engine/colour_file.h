#pragma once

#include <array>
#include <string>

#include "engine/scheme.h"

namespace quelbex {

inline constexpr const char* colour_file_name = "PALDRIN.CLR";

// The five bytes of the colour file: the colour numbers, or "MONO ".
using ColourRecord = std::array<unsigned char, 5>;

inline constexpr ColourRecord mono_record{'M', 'O', 'N', 'O', ' '};

// Reads PALDRIN.CLR from the current directory. A missing, unreadable or short file, or one
// whose colours lie outside the ranges the program writes, leaves the colours as they are.
void load_colour_file(ColourScheme& c);

// The record that the current chosen colours make.
ColourRecord colour_record_of(const ColourScheme& c);

// Writes the record with CR LF to PALDRIN.CLR, atomically: the old file stays whole unless the
// new one is complete and on the disk. A symbolic link is written through (the link stays), and
// the new file keeps the old one's permissions. False when the file could not be written.
bool save_colour_file(const ColourRecord& record);

}  // namespace quelbex
