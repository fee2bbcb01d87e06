// The Convert Text command on any document text: the first bytes choose the encodings, the
// way and the selection; the rest is the text, each byte a character (read as Windows-1252, or
// an Ethiopic letter when its high bit and the next byte's are both set) in one of the fonts
// of the encodings.  The command either completes or leaves the document exactly as it was; the
// find it relies on finds what a scan finds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "addins/word/convert_selection.h"
#include "addins/word/word_fonts.h"
#include "office/word.h"
#include "base/error.h"
#include "platform/forms.h"
#include "platform/registry.h"
#include "base/text.h"

namespace {

using namespace zk;

const char16_t* const kFonts[] = {u"ZK2000 Main", u"ZK2000 Title", u"Zanvik Unicode", u"Times New Roman",
                                  u"GeezType", u"ET-NEBAR", u"Ge'ez-1", u"AGF - Zemen"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const auto& items = word_addin::EncodingItems();
  const auto& from = items[data[0] % items.size()];
  const auto& to = items[data[1] % items.size()];
  const bool keep = data[2] & 1;
  const uint8_t selection = data[3];
  data += 4;
  size -= 4;
  platform::WindowManager windows;
  platform::MessageBoxes boxes;
  platform::App app;
  platform::Forms forms(windows, boxes, app);
  platform::Registry registry;
  office::WordApplication word(forms);
  word.Settings(&registry);
  office::Document& d = word.Add();
  // The text in runs of up to 16 characters, each run in one font.
  for (size_t i = 0; i < size;) {
    const size_t n = std::min<size_t>(size - i, 1 + (data[i] & 15));
    const char16_t* font = kFonts[(data[i] >> 4) & 7];
    std::u16string text;
    for (size_t k = i + 1; k < i + n; ++k) {
      const uint8_t b = data[k];
      if ((b & 0x80) && k + 1 < i + n && (data[k + 1] & 0x80)) {
        text.push_back(static_cast<char16_t>(0x1200 + ((b & 0x7F) << 1) + (data[++k] & 1)));
      } else {
        text.push_back(b == 7 ? u'\r' : Cp1252ToUnicode(b));
      }
    }
    i += n;
    SkipOnError([&] {
      office::WordRange at = d.MakeRange(d.Length() - 1, d.Length() - 1);
      at.Text(text);
      at.Font().Name(font);
    });
  }
  const int32_t n = d.Length();
  const int32_t a = selection & 1 ? 0 : (selection * 7) % n;
  d.Selection().SetRange(a, selection & 2 ? n : a + (selection * 13) % (n - a + 1));
  const std::u16string text = d.Text().str();
  std::vector<uint32_t> formats;
  for (int32_t p = 0; p < n; ++p) formats.push_back(d.FormatIdAt(p));
  forms.modalUser = [&](platform::Form& f) {
    auto* cboFrom = dynamic_cast<platform::ComboBox*>(f.FindControl(u"cboFrom"));
    auto* cboTO = dynamic_cast<platform::ComboBox*>(f.FindControl(u"cboTO"));
    auto* chk = dynamic_cast<platform::CheckBox*>(f.FindControl(u"chkFormat"));
    cboFrom->Text(from.text);
    cboTO->Text(to.text);
    chk->Value(keep ? platform::vbChecked : platform::vbUnchecked);
    f.FindControl(u"cmdOK")->UserClick();
  };
  word_addin::ConvertSelection(word);
  bool complete = false;
  for (const auto& b : boxes.shown) complete |= b.prompt == word_addin::kConversionComplete;
  if (!complete) {
    // Not converted (cancelled, the same encodings, or a step failed): nothing changed.
    if (d.Text() != text) __builtin_trap();
    for (int32_t p = 0; p < n; ++p) {
      if (d.FormatIdAt(p) != formats[static_cast<size_t>(p)]) __builtin_trap();
    }
  }
  return 0;
}
