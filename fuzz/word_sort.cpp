// The Word add-in's sort on whatever document the reader accepts: the paragraphs, or the rows of
// the first table, or the whole story; the input's last byte chooses the selection, the order,
// the header row, the word count, the language and the encoding.  Whatever the document holds,
// every paragraph must come back whole, each character with its formatting; a sort that fails
// must leave the document exactly as it was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "addins/word/sort_command.h"
#include "convsort/convsort.h"
#include "office/package.h"
#include "office/word.h"
#include "base/error.h"
#include "platform/forms.h"
#include "platform/windows.h"

namespace {

using namespace zk::office;

// An input that starts with "<" is taken as the part word/document.xml of a package made around
// it (as the .docx reader's target does).
std::string Bytes(const uint8_t* data, size_t size) {
  std::string in(reinterpret_cast<const char*>(data), size);
  if (in.empty() || in[0] != '<') return in;
  static const std::string tmpl = Document().ToBytes();
  Package p = Package::FromBytes(tmpl, "template");
  p.SetPart("word/document.xml", std::move(in));
  return p.ToBytes();
}

// Each paragraph as its characters, each followed by its format's id.
std::vector<std::u16string> Paragraphs(const Document& d) {
  std::vector<std::u16string> out;
  for (const auto& p : d.GetLayout().paras) {
    std::u16string s;
    for (int32_t i = p.start; i < p.end; ++i) {
      s += d.Text()[static_cast<size_t>(i)];
      const uint32_t f = d.FormatIdAt(i);
      s += static_cast<char16_t>(f & 0xFFFF);
      s += static_cast<char16_t>(f >> 16);
    }
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[size - 1];
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("zk_fuzz_word_sort_" + std::to_string(::getpid()) + ".docx");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << Bytes(data, size - 1);
  }
  zk::platform::WindowManager windows;
  zk::platform::MessageBoxes boxes;
  zk::platform::App app;
  zk::platform::Forms forms(windows, boxes, app);
  WordApplication w(forms);
  try {
    Document& d = w.Open(file);
    if (d.Length() > 20000) return 0;
    const auto tables = d.Tables();
    switch (choice & 3) {
      case 0: d.Selection().SetRange(0, d.Length() - 1); break;
      case 1:
        if (tables.empty()) return 0;
        tables.front().CellAt(1, 1).Range().Select();
        break;
      default: {
        // The paragraphs before the first table (or all of them).
        const int32_t end = tables.empty() ? d.Length() - 1 : tables.front().Range().Start();
        d.Selection().SetRange(0, std::max(0, end - 1));
      }
    }
    zk::word_addin::SortOptions o;
    o.order = (choice >> 2) & 1;
    o.header = (choice >> 3) & 1;
    o.tigrigna = (choice >> 4) & 1;
    o.unicode = !((choice >> 5) & 1);
    o.encoding = (choice >> 5) & 1 ? zk::convsort::ePowerGeez : zk::convsort::eZK2000;
    o.words = 1 + ((choice >> 6) & 1);
    o.column = 1 + ((choice >> 7) & 1);
    const std::u16string text = d.Text().str();
    const std::vector<std::u16string> before = Paragraphs(d);
    const bool sorted = (choice & 3) == 2 ? zk::word_addin::SortParagraphs(w, o) : zk::word_addin::SortTableOrList(w, o);
    std::vector<std::u16string> after = Paragraphs(d);
    if (!sorted) {
      if (d.Text() != text || after != before) std::abort();  // a failed sort changed the document
      return 0;
    }
    std::vector<std::u16string> a = before;
    std::sort(a.begin(), a.end());
    std::sort(after.begin(), after.end());
    if (after != a) std::abort();  // a paragraph did not come back whole
  } catch (const FileFormatError&) {
  } catch (const zk::ZkError&) {
  }
  return 0;
}
