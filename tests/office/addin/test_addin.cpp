// A small add-in library for the host's tests and for trying the host: three add-in classes
// that put a "Test (Zanvik)" button (tag "ZkTest") on a bar, report their connection events in
// the status bar, and on a click work on the document or sheet: in Word the selected text
// becomes upper case in the font "Zanvik Unicode"; in Excel the selection is sorted by its first
// column.  A fourth class fails while connecting.  The Word and Excel classes also put two
// dialog buttons on the bar "Formatting": "Dialog (Zanvik)" shows the modal dialog frmZkTest (its text
// replaces the selection, in upper case when asked), and in Word "Find (Zanvik)" shows the
// modeless dialog frmZkFind, which selects the next match each time Find Next is clicked and
// stays up until closed.
#include <functional>
#include <memory>
#include <string>

#include "office/addins.h"
#include "office/excel.h"
#include "office/word.h"
#include "platform/controls.h"
#include "base/error.h"
#include "platform/forms.h"
#include "base/text.h"

namespace {

using namespace zk::office;

struct ClassInfo {
  const char16_t* progId;
  const char16_t* clsid;
  const char16_t* host;
  const char16_t* bar;
  uint32_t loadBehavior;
  bool dialogs;
};

constexpr ClassInfo kClasses[] = {
    {u"ZkTest.WordAddIn", u"{6B1D0A10-5A6E-4C1B-9E61-000000000001}", u"Word", u"Tools", 3, true},
    {u"ZkTest.SecondAddIn", u"{6B1D0A10-5A6E-4C1B-9E61-000000000002}", u"Word", u"Standard", 16, false},
    {u"ZkTest.ExcelAddIn", u"{6B1D0A10-5A6E-4C1B-9E61-000000000003}", u"Excel", u"Data", 3, true},
    {u"ZkTest.Failing", u"{6B1D0A10-5A6E-4C1B-9E61-000000000004}", u"Word", u"Tools", 0, false},
};

constexpr const char16_t* kCaption = u"Test (Zanvik)";
constexpr const char16_t* kTag = u"ZkTest";
constexpr const char16_t* kDialogCaption = u"Dialog (Zanvik)";
constexpr const char16_t* kDialogTag = u"ZkTestDialog";
constexpr const char16_t* kFindCaption = u"Find (Zanvik)";
constexpr const char16_t* kFindTag = u"ZkTestFind";
constexpr const char16_t* kDialogBar = u"Formatting";

std::u16string Num(int32_t n) { return zk::FromUtf8(std::to_string(n)); }

std::u16string Upper(std::u16string t) {
  for (auto& c : t) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  }
  return t;
}

// The modal dialog: a text for the selection, in upper case when checked.
class frmZkTest : public zk::platform::Form {
 public:
  frmZkTest(zk::platform::Forms& forms, std::function<void(const std::u16string&)> apply)
      : Form(forms, u"frmZkTest", 4200, 1800), apply_(std::move(apply)) {
    Caption = u"Zanvik test";
    lblText.Caption = u"Text:";
    chkUpper.Caption = u"Upper case";
    cmdOK.Caption = u"OK";
    cmdCancel.Caption = u"Cancel";
    AddControl(lblText);
    AddControl(txtText);
    AddControl(chkUpper);
    AddControl(cmdOK);
    AddControl(cmdCancel);
    cmdOK.Click = [this] {
      apply_(chkUpper.Value() == zk::platform::vbChecked ? Upper(txtText.Text()) : txtText.Text());
      Unload();
    };
    cmdCancel.Click = [this] { Unload(); };
  }
  zk::platform::Label lblText{u"lblText"};
  zk::platform::TextBox txtText{u"txtText"};
  zk::platform::CheckBox chkUpper{u"chkUpper"};
  zk::platform::Button cmdOK{u"cmdOK"}, cmdCancel{u"cmdCancel"};

 private:
  std::function<void(const std::u16string&)> apply_;
};

// The modeless dialog: each Find Next selects the next match after the selection.
class frmZkFind : public zk::platform::Form {
 public:
  frmZkFind(zk::platform::Forms& forms, std::function<void(const std::u16string&)> next)
      : Form(forms, u"frmZkFind", 4200, 1200), next_(std::move(next)) {
    Caption = u"Find (test)";
    cmdNext.Caption = u"Find Next";
    cmdClose.Caption = u"Close";
    AddControl(txtFind);
    AddControl(cmdNext);
    AddControl(cmdClose);
    cmdNext.Click = [this] { next_(txtFind.Text()); };
    cmdClose.Click = [this] { Unload(); };
  }
  zk::platform::TextBox txtFind{u"txtFind"};
  zk::platform::Button cmdNext{u"cmdNext"}, cmdClose{u"cmdClose"};

 private:
  std::function<void(const std::u16string&)> next_;
};

class TestAddIn : public IAddIn {
 public:
  explicit TestAddIn(const ClassInfo& c) : class_(c) {}

  void AddInInstance_OnConnection(Host& app, int32_t connectMode, AddInInstance& inst) override {
    app_ = &app;
    progId_ = inst.ProgId;
    app.StatusBar(u"ZkTest connected " + Num(connectMode) + u" " + progId_);
    if (std::u16string_view(class_.progId) == u"ZkTest.Failing") throw zk::ZkError(5, "ZkTest", "this add-in always fails");
    button_ = std::make_unique<ButtonEvents>(app.CommandBars());
    // The button is found again by its tag; a new one is added only when the bar has none.
    ControlPtr b;
    zk::SkipOnError([&] {
      CommandBar& bar = app.CommandBars().Item(class_.bar);
      b = bar.FindControl(kTag);
      if (!b) {
        b = bar.Add(msoControlButton);
        b->Caption = kCaption;
        b->Tag = kTag;
        b->OnAction = u"!<" + progId_ + u">";
      }
    });
    *button_ = b;
    button_->Click = [this](CommandBarControl&, bool&) { Click(); };
    if (!class_.dialogs) return;
    dialogButton_ = std::make_unique<ButtonEvents>(app.CommandBars());
    *dialogButton_ = AddButton(kDialogCaption, kDialogTag);
    dialogButton_->Click = [this](CommandBarControl&, bool&) { ShowDialog(); };
    if (!app.Word()) return;
    findButton_ = std::make_unique<ButtonEvents>(app.CommandBars());
    *findButton_ = AddButton(kFindCaption, kFindTag);
    findButton_->Click = [this](CommandBarControl&, bool&) { ShowFind(); };
  }

  void AddInInstance_OnDisconnection(int32_t removeMode) override {
    if (!app_) return;
    app_->StatusBar(u"ZkTest disconnected " + Num(removeMode) + u" " + progId_);
    if (removeMode == ext_dm_UserClosed) {
      zk::SkipOnError([&] { app_->CommandBars().Item(class_.bar).Item(kCaption)->Delete(); });
      for (const char16_t* caption : {kDialogCaption, kFindCaption}) {
        if (class_.dialogs) zk::SkipOnError([&] { app_->CommandBars().Item(kDialogBar).Item(caption)->Delete(); });
      }
    }
    button_.reset();
    dialogButton_.reset();
    findButton_.reset();
    dialog_.reset();
    find_.reset();
  }

 private:
  ControlPtr AddButton(const char16_t* caption, const char16_t* tag) {
    ControlPtr b;
    zk::SkipOnError([&] {
      CommandBar& bar = app_->CommandBars().Item(kDialogBar);
      b = bar.FindControl(tag);
      if (!b) {
        b = bar.Add(msoControlButton);
        b->Caption = caption;
        b->Tag = tag;
        b->OnAction = u"!<" + progId_ + u">";
      }
    });
    return b;
  }

  // The modal dialog starts with the selection's text; OK puts its text in the selection.
  void ShowDialog() {
    if (!dialog_) {
      dialog_ = std::make_unique<frmZkTest>(app_->Forms(), [this](const std::u16string& t) {
        zk::SkipOnError([&] {
          if (WordApplication* w = app_->Word()) {
            if (w->HasDocument()) w->Selection().Text(t);
          } else if (ExcelApplication* x = app_->Excel()) {
            x->Selection().Value(t);
          }
        });
        app_->StatusBar(u"ZkTest dialog applied " + t);
      });
    }
    dialog_->Load();
    zk::SkipOnError([&] {
      if (WordApplication* w = app_->Word(); w && w->HasDocument()) dialog_->txtText.Text(w->Selection().Text());
    });
    const auto end = dialog_->Show(true);
    app_->StatusBar(u"ZkTest dialog closed " + Num(static_cast<int32_t>(end)));
  }

  void ShowFind() {
    if (!find_) {
      find_ = std::make_unique<frmZkFind>(app_->Forms(), [this](const std::u16string& what) { FindNext(what); });
    }
    find_->Show();
  }

  void FindNext(const std::u16string& what) {
    WordApplication* w = app_->Word();
    if (!w || !w->HasDocument() || what.empty()) return;
    Document& d = w->ActiveDocument();
    const size_t at = d.Text().find(what, static_cast<size_t>(d.Selection().End()));
    if (at == std::u16string::npos) {
      app_->MsgBox(u"Test find: no more matches.", zk::platform::vbOKOnly);
      return;
    }
    d.Selection().SetRange(static_cast<int32_t>(at), static_cast<int32_t>(at + what.size()));
    app_->StatusBar(u"ZkTest found at " + Num(static_cast<int32_t>(at)));
  }

  void Click() {
    app_->StatusBar(u"ZkTest clicked " + progId_);
    if (WordApplication* w = app_->Word()) {
      if (!w->HasDocument()) return;
      Selection& sel = w->Selection();
      const std::u16string t = Upper(sel.Text());
      zk::SkipOnError([&] {
        sel.Text(t);
        sel.Font().Name(u"Zanvik Unicode");
      });
    } else if (ExcelApplication* x = app_->Excel()) {
      zk::SkipOnError([&] {
        ExcelRange r = x->Selection();
        r.Sort(r.Columns().front(), xlAscending, xlNo);
      });
    }
    app_->MsgBox(u"Test add-in: done.", zk::platform::vbOKOnly | zk::platform::vbInformation);
  }

  const ClassInfo& class_;
  Host* app_ = nullptr;
  std::u16string progId_;
  std::unique_ptr<ButtonEvents> button_, dialogButton_, findButton_;
  std::unique_ptr<frmZkTest> dialog_;
  std::unique_ptr<frmZkFind> find_;
};

AddInRegistration Registration(const ClassInfo& c) {
  return {c.progId, c.clsid, c.host, u"Zanvik test add-in", u"Tries the office host", c.loadBehavior};
}

}  // namespace

ZK_ADDIN_ENTRY uint32_t ZkAddInAbi() { return kAddInAbiVersion; }

ZK_ADDIN_ENTRY IAddIn* ZkAddInCreate(const char* progId) {
  if (!progId) return nullptr;
  const std::u16string id = zk::FromUtf8(progId);
  for (const auto& c : kClasses) {
    if (id == c.progId) return new TestAddIn(c);
  }
  return nullptr;
}

ZK_ADDIN_ENTRY int32_t ZkDllRegisterServer(zk::platform::IRegistry* registry, const char* libraryPath) {
  if (!registry || !libraryPath) return 1;
  try {
    for (const auto& c : kClasses) RegisterAddIn(*registry, Registration(c), libraryPath);
  } catch (const std::exception&) {
    return 1;
  }
  return 0;
}

ZK_ADDIN_ENTRY int32_t ZkDllUnregisterServer(zk::platform::IRegistry* registry) {
  if (!registry) return 1;
  for (const auto& c : kClasses) UnregisterAddIn(*registry, Registration(c));
  return 0;
}
