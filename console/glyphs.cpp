/*
 * Maps each code page 437 byte to a Unicode code point and writes that code point as UTF-8. For
 * terminals without Unicode, it sorts bytes into line-drawing shapes or picks an ASCII character.
 * cp437_to_unicode splits the byte range four ways: control bytes come from low_glyphs, 0x7F is
 * handled alone, printable ASCII maps to itself, and 0x80-0xFF comes from high_glyphs.
 * append_glyph_utf8 builds on that mapping, while line_glyph and ascii_stand_in read the raw byte
 * on their own.
 */
#include "console/glyphs.h"

#include <array>

namespace quelbex {

namespace {

// Code page 437 from 0x80 up; below that the bytes are ASCII but for the control-code glyphs.
constexpr std::array<char32_t, 32> low_glyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Indexed by the byte minus 0x80, so the 128 entries must stay in byte order; the trailing
// comments mark where each run of sixteen begins.
constexpr std::array<char32_t, 128> high_glyphs = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

}  // namespace

char32_t cp437_to_unicode(std::uint8_t byte) {
  // Bytes 0 to 31 index the 32 entries of low_glyphs exactly.
  if (byte < 0x20) return low_glyphs[byte];
  if (byte == 0x7F) return 0x2302;
  if (byte < 0x80) return byte;
  // Only 0x80-0xFF reach here, giving indexes 0 to 127.
  return high_glyphs[byte - 0x80];
}

void append_glyph_utf8(std::string& out, std::uint8_t byte) {
  // Every glyph lies below U+10000: one to three bytes.
  const char32_t c = cp437_to_unicode(byte);
  // The bit split depends on the size of c: 7 bits take one byte, 11 bits take two (5+6), and more
  // take three (4+6+6). For example, 0xE9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

LineGlyph line_glyph(std::uint8_t byte) {
  // Bytes that share a shape are grouped, so a fallback draws them alike; any byte not listed,
  // ASCII included, gives none.
  switch (byte) {
    case 196:
    case 205:
      return LineGlyph::horizontal;
    case 179:
    case 186:
      return LineGlyph::vertical;
    case 218:
    case 201:
    case 213:
    case 214:
      return LineGlyph::top_left;
    case 191:
    case 187:
    case 183:
    case 184:
      return LineGlyph::top_right;
    case 192:
    case 200:
    case 211:
    case 212:
      return LineGlyph::bottom_left;
    case 217:
    case 188:
    case 189:
    case 190:
      return LineGlyph::bottom_right;
    case 195:
    case 204:
    case 198:
    case 199:
      return LineGlyph::tee_right;
    case 180:
    case 185:
    case 181:
    case 182:
      return LineGlyph::tee_left;
    case 193:
    case 202:
    case 207:
    case 208:
      return LineGlyph::tee_up;
    case 194:
    case 203:
    case 209:
    case 210:
      return LineGlyph::tee_down;
    case 197:
    case 206:
    case 215:
    case 216:
      return LineGlyph::cross;
    case 219:
    case 220:
    case 221:
    case 222:
    case 223:
    case 254:
      return LineGlyph::block;
    case 176:
    case 177:
    case 178:
      return LineGlyph::shade;
    default:
      return LineGlyph::none;
  }
}

char ascii_stand_in(std::uint8_t byte) {
  // These control bytes would otherwise fall to '?' below, so they get look-alike ASCII characters
  // first.
  switch (byte) {
    case 17:
      return '<';
    case 16:
      return '>';
    case 24:
      return '^';
    case 25:
      return 'v';
    case 26:
      return '>';
    case 27:
      return '<';
    default:
      break;
  }
  if (byte >= 0x20 && byte < 0x7F) return static_cast<char>(byte);
  // Bytes 0 and 0xFF draw as a blank; every other byte becomes '?'.
  return byte == 0 || byte == 0xFF ? ' ' : '?';
}

}  // namespace quelbex
