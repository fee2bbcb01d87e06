#include "platform/typeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <unistd.h>

namespace zk::platform {

namespace {

// The font files of the desktop, the first found of each list (Debian's fonts-liberation2,
// fonts-dejavu-core and fonts-sil-abyssinica, or fonts-noto-core), by family: one with
// Arial's measures (for "Arial", "MS Sans Serif" and any name not known), a wide one (for
// "Verdana" and "Tahoma") and an Ethiopic one; each regular and bold.
constexpr int kFamilies = 3, kEthiopic = 2;
constexpr std::array<std::array<std::array<const char*, 2>, 2>, kFamilies> kFiles = {{
    {{{"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
       "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
      {"/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}}},
    {{{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"},
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"}}},
    {{{"/usr/share/fonts/truetype/abyssinica/AbyssinicaSIL-Regular.ttf",
       "/usr/share/fonts/truetype/noto/NotoSansEthiopic-Regular.ttf"},
      {"/usr/share/fonts/truetype/noto/NotoSansEthiopic-Bold.ttf", nullptr}}},
}};

// The pixel size of a font without a height, and the largest one drawn.
constexpr int32_t kDefaultPixels = 13, kMaxPixels = 400;

// The next code point of a UTF-16 text (a lone surrogate reads as itself).
char32_t NextCodePoint(std::u16string_view text, size_t& i) {
  const char32_t c = text[i++];
  if (c >= 0xD800 && c < 0xDC00 && i < text.size() && text[i] >= 0xDC00 && text[i] < 0xE000) {
    return 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
  }
  return c;
}

bool Bold(const LogFont& f) { return f.weight >= 600; }

std::string Lower(std::string_view s) {
  std::string lower(s);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

struct Typefaces::Impl {
  FT_Library library = nullptr;
  // By family, regular and bold (a bold face may be missing: then emboldened).
  FT_Face faces[kFamilies][2] = {};

  // A text as Unicode: a legacy font's glyph codes read through its encoding.
  static std::u16string Unicode(std::u16string_view text, const LogFont& font) {
    auto reading = Typefaces::Reading(font.faceName, text);
    return reading ? std::move(*reading) : std::u16string(text);
  }

  FT_Face Open(const std::array<const char*, 2>& paths) {
    for (const char* p : paths) {
      if (!p || access(p, R_OK) != 0) continue;
      FT_Face face = nullptr;
      if (FT_New_Face(library, p, 0, &face) == 0) {
        if (FT_IS_SCALABLE(face)) return face;
        FT_Done_Face(face);
      }
    }
    return nullptr;
  }

  // The face that draws a character, and its glyph: the font's own family first, then the
  // Ethiopic one, then the first.
  struct Glyph {
    FT_Face face = nullptr;
    FT_UInt index = 0;
    bool synthBold = false;
  };
  Glyph Find(char32_t ch, const LogFont& font) {
    const int weight = Bold(font) ? 1 : 0;
    Glyph fallback;
    for (const int family : {FamilyOf(font.faceName), kEthiopic, 0}) {
      FT_Face face = faces[family][weight] ? faces[family][weight] : faces[family][0];
      if (!face) continue;
      const bool synth = weight == 1 && !faces[family][1];
      const FT_UInt index = FT_Get_Char_Index(face, ch);
      if (index != 0) return {face, index, synth};
      if (!fallback.face) fallback = {face, 0, synth};
    }
    return fallback;  // the missing-glyph box of the font's family
  }

  static int FamilyOf(std::string_view faceName) {
    if (IsEthiopicFace(faceName)) return kEthiopic;
    const std::string lower = Lower(faceName);
    return lower == "verdana" || lower == "tahoma" ? 1 : 0;
  }

  int32_t Pixels(const LogFont& font) const {
    if (font.height == 0) return kDefaultPixels;
    // A positive height is the cell's: the character height is about four fifths of it.
    const int64_t h = font.height < 0 ? -static_cast<int64_t>(font.height) : font.height * 4LL / 5;
    return static_cast<int32_t>(std::clamp<int64_t>(h, 1, kMaxPixels));
  }

  // Loads a glyph's outline at the font's size, made bold or slanted as asked.
  bool Load(const Glyph& g, const LogFont& font) {
    if (!g.face || FT_Set_Pixel_Sizes(g.face, 0, static_cast<FT_UInt>(Pixels(font))) != 0) return false;
    if (FT_Load_Glyph(g.face, g.index, FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = g.face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    if (g.synthBold) FT_GlyphSlot_Embolden(slot);
    if (font.italic) FT_GlyphSlot_Oblique(slot);
    return true;
  }

  // The line's ascent and height in the font's own family.
  TextExtent Line(const LogFont& font) {
    const Glyph g = Find(U'x', font);
    TextExtent e;
    if (!g.face || FT_Set_Pixel_Sizes(g.face, 0, static_cast<FT_UInt>(Pixels(font))) != 0) return e;
    const FT_Size_Metrics& m = g.face->size->metrics;
    e.ascent = static_cast<int32_t>((m.ascender + 63) >> 6);
    e.height = static_cast<int32_t>((m.ascender - m.descender + 63) >> 6);
    return e;
  }
};

Typefaces& Typefaces::Desktop() {
  static Typefaces desktop;
  return desktop;
}

Typefaces::Typefaces() : impl_(new Impl) {
  if (FT_Init_FreeType(&impl_->library) != 0) {
    impl_->library = nullptr;
    return;
  }
  for (int family = 0; family < kFamilies; ++family) {
    for (int weight = 0; weight < 2; ++weight) impl_->faces[family][weight] = impl_->Open(kFiles[family][weight]);
  }
}

Typefaces::~Typefaces() {
  for (auto& family : impl_->faces) {
    for (FT_Face f : family) {
      if (f) FT_Done_Face(f);
    }
  }
  if (impl_->library) FT_Done_FreeType(impl_->library);
  delete impl_;
}

bool Typefaces::Available() const {
  for (const auto& family : impl_->faces) {
    if (!family[0]) return false;
  }
  return true;
}

namespace {
// The legacy fonts installed, by face name in lower case.
std::map<std::string, Typefaces::Encoding>& Encodings() {
  static std::map<std::string, Typefaces::Encoding> encodings;
  return encodings;
}
}  // namespace

void Typefaces::InstallEncoding(std::string_view faceName, Encoding toUnicode) {
  Encodings()[Lower(faceName)] = std::move(toUnicode);
}

std::optional<std::u16string> Typefaces::Reading(std::string_view faceName, std::u16string_view text) {
  const auto& encodings = Encodings();
  const auto it = encodings.find(Lower(faceName));
  if (it == encodings.end() || !it->second) return std::nullopt;
  return it->second(text);
}

bool Typefaces::IsEthiopicFace(std::string_view faceName) {
  const std::string lower = Lower(faceName);
  for (const char* name : {"zk2000", "zanvik", "ethiopic", "abyssinica", "geez", "nyala"}) {
    if (lower.find(name) != std::string::npos) return true;
  }
  return false;
}

TextExtent Typefaces::Measure(std::u16string_view legacyOrUnicode, const LogFont& font) {
  const std::u16string text = impl_->Unicode(legacyOrUnicode, font);
  TextExtent e = impl_->Line(font);
  int64_t advance = 0;
  for (size_t i = 0; i < text.size();) {
    const Impl::Glyph g = impl_->Find(NextCodePoint(text, i), font);
    if (impl_->Load(g, font)) advance += g.face->glyph->advance.x;
  }
  e.width = static_cast<int32_t>(std::min<int64_t>((advance + 32) >> 6, INT32_MAX));
  return e;
}

void Typefaces::Draw(std::u16string_view legacyOrUnicode, const LogFont& font, int32_t x, int32_t y,
                     const std::function<void(int32_t, int32_t, uint8_t)>& plot) {
  const std::u16string text = impl_->Unicode(legacyOrUnicode, font);
  const TextExtent line = impl_->Line(font);
  const double angle = (font.escapement % 3600) / 10.0 * std::numbers::pi / 180.0;
  const double c = std::cos(angle), s = std::sin(angle);
  // The base line starts one ascent below the line's top, in the text's direction.
  const double ox = x + line.ascent * s, oy = y + line.ascent * c;
  const int32_t originX = static_cast<int32_t>(std::lround(ox)), originY = static_cast<int32_t>(std::lround(oy));
  FT_Matrix matrix;
  matrix.xx = static_cast<FT_Fixed>(std::lround(c * 0x10000));
  matrix.xy = static_cast<FT_Fixed>(std::lround(-s * 0x10000));
  matrix.yx = static_cast<FT_Fixed>(std::lround(s * 0x10000));
  matrix.yy = static_cast<FT_Fixed>(std::lround(c * 0x10000));
  // The pen, in 1/64 pixel, upwards positive, from the origin.
  double penX = 0, penY = 0;
  int64_t advance = 0;
  for (size_t i = 0; i < text.size();) {
    const Impl::Glyph g = impl_->Find(NextCodePoint(text, i), font);
    if (!impl_->Load(g, font)) continue;
    FT_GlyphSlot slot = g.face->glyph;
    const FT_Pos step = slot->advance.x;
    FT_Outline_Transform(&slot->outline, &matrix);
    FT_Outline_Translate(&slot->outline, static_cast<FT_Pos>(std::lround(penX)), static_cast<FT_Pos>(std::lround(penY)));
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
      const FT_Bitmap& b = slot->bitmap;
      for (unsigned row = 0; row < b.rows; ++row) {
        const unsigned char* pixels = b.buffer + static_cast<ptrdiff_t>(row) * b.pitch;
        for (unsigned col = 0; col < b.width; ++col) {
          if (pixels[col] != 0) plot(originX + slot->bitmap_left + static_cast<int32_t>(col),
                                   originY - slot->bitmap_top + static_cast<int32_t>(row), pixels[col]);
        }
      }
    }
    penX += step * c;
    penY += step * s;
    advance += step;
  }
  // Underline and strike-out: lines along the text, below the base line or through its middle.
  const int32_t width = static_cast<int32_t>((advance + 32) >> 6);
  const int32_t thick = std::max(1, line.height / 14);
  auto rule = [&](int32_t below) {
    for (int32_t t = 0; t < width; ++t) {
      for (int32_t k = 0; k < thick; ++k) {
        plot(static_cast<int32_t>(std::lround(ox + t * c + (below + k) * s)),
             static_cast<int32_t>(std::lround(oy - t * s + (below + k) * c)), 255);
      }
    }
  };
  if (font.underline) rule(std::max(1, (line.height - line.ascent) / 2));
  if (font.strikeOut) rule(-line.ascent / 3);
}

}  // namespace zk::platform
