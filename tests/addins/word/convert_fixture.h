// A Word host with its forms and settings for the Convert Text tests: documents made of runs of
// text in fonts, the command run with the dialog driven as from the command line, and the
// document read back as runs.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "addins/word/convert_selection.h"
#include "convsort/convsort.h"
#include "office/word.h"
#include "cli/form_commands.h"
#include "platform/forms.h"
#include "platform/registry.h"
#include "base/text.h"

namespace zk::word_addin::testing {


struct TextRun {
  std::u16string text;
  office::FontProps font;
  bool operator==(const TextRun&) const = default;
};

inline office::FontProps Font(std::u16string name, double size = 12, bool bold = false, bool italic = false) {
  office::FontProps f;
  f.name = std::move(name);
  f.size = size;
  f.bold = bold;
  f.italic = italic;
  return f;
}

// Unicode text written in a legacy encoding by the converter (without the space it appends).
inline std::u16string Encoded(std::u16string_view unicode, int32_t encoding) {
  convsort::clsConvert c;
  c.FillDic(convsort::eZKUnicode, static_cast<convsort::eConvertType>(encoding));
  std::u16string out = c.ConvertValue(unicode, convsort::eZKUnicode);
  if (!out.empty()) out.pop_back();
  return out;
}

inline std::ostream& operator<<(std::ostream& o, const TextRun& r) {
  return o << "\"" << ToUtf8(r.text) << "\" [" << ToUtf8(r.font.name) << " " << r.font.size << (r.font.bold ? " bold" : "")
           << (r.font.italic ? " italic" : "") << "]";
}

class ConvertTest : public ::testing::Test {
 protected:
  ConvertTest() { word.Settings(&registry); }

  // A new document holding the runs (a "\r" in a text ends a paragraph).
  office::Document& Document(const std::vector<TextRun>& runs) {
    office::Document& d = word.Add();
    for (const auto& r : runs) {
      office::WordRange at = d.MakeRange(d.Length() - 1, d.Length() - 1);
      at.Text(r.text);
      at.Font().Name(r.font.name);
      at.Font().Size(r.font.size);
      at.Font().Bold(r.font.bold);
      at.Font().Italic(r.font.italic);
    }
    return d;
  }

  // The document's text before its last mark, as runs of one formatting.
  static std::vector<TextRun> Runs(const office::Document& d) {
    std::vector<TextRun> out;
    for (int32_t p = 0; p + 1 < d.Length(); ++p) {
      const office::FontProps& f = d.FormatAt(p).font;
      if (out.empty() || !(out.back().font == f)) out.push_back({u"", f});
      out.back().text.push_back(d.Text()[static_cast<size_t>(p)]);
    }
    return out;
  }

  // Runs the command with the whole document selected; the dialog takes the actions given
  // (--set frmFonts.X=V, --click frmFonts.Y, --show frmFonts) as from the command line.
  void Convert(office::Document& d, std::vector<cli::CommandAction> dialog, bool selectAll = true) {
    if (selectAll) d.Selection().SetRange(0, d.Length());
    cli::FormCommands commands(forms, shown);
    std::deque<cli::CommandAction> actions{{"--convert", ""}};
    actions.insert(actions.end(), dialog.begin(), dialog.end());
    commands.Run(actions, [&](const cli::CommandAction& a) {
      if (a.option == "--convert") ConvertSelection(word);
    });
  }

  // The dialog's choices, then OK.
  static std::vector<cli::CommandAction> Choose(const std::string& from, const std::string& to, bool keepFormat = true) {
    return {{"--set", "frmFonts.cboFrom=" + from},
            {"--set", "frmFonts.cboTO=" + to},
            {"--set", std::string("frmFonts.chkFormat=") + (keepFormat ? "1" : "0")},
            {"--click", "frmFonts.cmdOK"}};
  }

  std::vector<std::u16string> Prompts() const {
    std::vector<std::u16string> out;
    for (const auto& b : boxes.shown) out.push_back(b.prompt);
    return out;
  }

  platform::WindowManager windows;
  platform::MessageBoxes boxes;
  platform::App app;
  platform::Forms forms{windows, boxes, app};
  platform::Registry registry;
  office::WordApplication word{forms};
  std::ostringstream shown;
};

}  // namespace zk::word_addin::testing
