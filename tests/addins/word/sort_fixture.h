// One Word process for the sort tests: a document, the add-in's sort command, and the user in
// front of its dialog.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "addins/word/frm_sort.h"
#include "addins/word/sort_command.h"
#include "office/word.h"
#include "platform/forms.h"
#include "base/text.h"
#include "platform/windows.h"

namespace zk::word_addin::testing {

struct SortProcess {
  platform::WindowManager windows;
  platform::MessageBoxes boxes;
  platform::App app;
  platform::Forms forms{windows, boxes, app};
  office::WordApplication word{forms};

  // A new document with these paragraphs (and Word's last empty one), all selected.
  office::Document& NewDocument(const std::vector<std::u16string>& paragraphs) {
    office::Document& d = word.Add();
    std::u16string text;
    for (const auto& p : paragraphs) text += p + u"\r";
    d.MakeRange(0, 0).Text(text);
    d.Selection().SetRange(0, d.Length() - 1);
    return d;
  }
  // The paragraphs' texts, without the last empty one.
  std::vector<std::u16string> Paragraphs() {
    std::vector<std::u16string> out;
    for (const auto& p : word.ActiveDocument().Paragraphs()) {
      std::u16string t = p.Text();
      if (!t.empty() && t.back() == u'\r') t.pop_back();
      out.push_back(t);
    }
    if (!out.empty() && out.back().empty()) out.pop_back();
    return out;
  }
  // The prompts of the message boxes shown so far.
  std::vector<std::u16string> Messages() const {
    std::vector<std::u16string> out;
    for (const auto& b : boxes.shown) out.push_back(b.prompt);
    return out;
  }
  // The sort command with the user choosing in its dialog, then clicking OK.
  void Sort(const std::function<void(frmSort&)>& choose) {
    forms.modalUser = [&](platform::Form& f) {
      auto& dialog = dynamic_cast<frmSort&>(f);
      if (choose) choose(dialog);
      dialog.cmdOK.UserClick();
    };
    SortSelection(word);
    forms.modalUser = nullptr;
  }
};

}  // namespace zk::word_addin::testing
