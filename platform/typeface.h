// Text drawn with real glyphs: the desktop's fonts through FreeType.  The desktop has three
// families: one with Arial's measures (for "Arial", "MS Sans Serif" and any name not known), a
// wide one (for "Verdana" and "Tahoma") and an Ethiopic one (for the Ethiopic fonts, "ZK2000
// Main" among them).  A character the chosen family lacks comes from the Ethiopic one, else
// from the first.  Bold
// takes the family's bold file, or is emboldened; italic is slanted; underline and strike-out
// are drawn as lines.  Text may run at any angle (the font's escapement).  A legacy font (its
// text glyph codes, not Unicode) is installed with its reading in Unicode.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/export.h"
#include "platform/canvas.h"

namespace zk::platform {

class ZK_HOST_API Typefaces {
 public:
  // The fonts of the desktop, opened once.
  static Typefaces& Desktop();
  Typefaces(const Typefaces&) = delete;
  Typefaces& operator=(const Typefaces&) = delete;
  ~Typefaces();

  // Whether the font files were found: without them text has no pixels (and no width).
  bool Available() const;
  // Whether a face name is one of the Ethiopic family.
  static bool IsEthiopicFace(std::string_view faceName);
  // A font whose characters are not Unicode (a legacy font: its text is glyph codes) is
  // installed with what each of its texts reads as in Unicode; text in it is drawn so, and
  // shown so in a form's text rendering.  The fonts installed are the program's, opened or not.
  using Encoding = std::function<std::u16string(std::u16string_view)>;
  static void InstallEncoding(std::string_view faceName, Encoding toUnicode);
  // What a text in a legacy font reads as; none for a font that is not one.
  static std::optional<std::u16string> Reading(std::string_view faceName, std::u16string_view text);

  // The size of a text in a font, unrotated.
  TextExtent Measure(std::u16string_view text, const LogFont& font);
  // Draws a text whose line's top left corner (in the text's own direction) is (x, y): calls
  // `plot` with each pixel it covers and the coverage, 1 to 255.
  void Draw(std::u16string_view text, const LogFont& font, int32_t x, int32_t y,
            const std::function<void(int32_t x, int32_t y, uint8_t coverage)>& plot);

 private:
  Typefaces();
  struct Impl;
  Impl* impl_;
};

}  // namespace zk::platform
