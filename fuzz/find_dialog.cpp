// The find-and-replace dialog on what a user may type and whatever a document holds: the input
// is the document's text, the search phrase and the replacement (UTF-8, separated by NUL
// bytes), then one byte per action (Find Next, Replace, Replace All, the rules, the direction,
// a selection).  The dialog searches with a small limit so that every run stays short.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "addins/wordsearch/uf_find.h"
#include "office/word.h"
#include "base/error.h"
#include "platform/forms.h"
#include "base/text.h"
#include "platform/windows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zk;
  std::string_view in(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  for (int i = 0; i < 3; ++i) {
    const size_t nul = in.find('\0');
    parts.push_back(in.substr(0, nul));
    in = nul == std::string_view::npos ? std::string_view() : in.substr(nul + 1);
  }
  platform::WindowManager windows;
  platform::MessageBoxes boxes;
  platform::App app;
  platform::Forms forms{windows, boxes, app};
  office::WordApplication w{forms};
  office::Document& d = w.Add();
  SkipOnError([&] { d.Content().Text(FromUtf8(parts[0])); });
  d.Selection().SetRange(0, 0);
  wordsearch::ufFind f(forms, d);
  f.spellingLimit = 16;
  f.Load();
  f.FillDirCombo();
  f.Show();
  f.txtFind.Text(FromUtf8(parts[1]));
  f.txtReplace.Text(FromUtf8(parts[2]));
  // Replacements that hold the phrase make the text grow with every Replace All: a run stops
  // once it is long.
  for (size_t i = 0; i < in.size() && i < 32 && f.Loaded() && d.Length() < 4096; ++i) {
    const unsigned char a = static_cast<unsigned char>(in[i]);
    switch (a % 6) {
      case 0: SkipOnError([&] { f.FindNext(); }); break;
      case 1: SkipOnError([&] { f.Replace(); }); break;
      case 2: SkipOnError([&] { f.ReplaceAll(); }); break;
      case 3: f.chKTig.Value(f.chKTig.Value() == platform::vbChecked ? platform::vbUnchecked : platform::vbChecked); break;
      case 4: f.cboDirection.ListIndex(f.cboDirection.ListIndex() == 0 ? 1 : 0); break;
      default: {
        const int32_t n = d.Length();
        const int32_t start = static_cast<int32_t>(a / 6) % (n + 1);
        d.Selection().SetRange(start, std::min(n, start + static_cast<int32_t>(a % 4)));
      }
    }
  }
  (void)d.GetLayout();
  return 0;
}
