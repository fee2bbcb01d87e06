// A small add-in library for the host's tests and for trying the host: three add-in classes
// that put a "Test (Zanvik)" button (tag "ZkTest") on a bar, report their connection events in
// the status bar, and on a click work on the document or sheet: in Word the selected text
// becomes upper case in the font "Zanvik Unicode"; in Excel the selection is sorted by its first
// column.  A fourth class fails while connecting.
#include <memory>
#include <string>

#include "office/addins.h"
#include "office/excel.h"
#include "office/word.h"
#include "platform/error.h"
#include "platform/text.h"

namespace {

using namespace zk::office;

struct ClassInfo {
  const char16_t* progId;
  const char16_t* clsid;
  const char16_t* host;
  const char16_t* bar;
  uint32_t loadBehavior;
};

constexpr ClassInfo kClasses[] = {
    {u"ZkTest.WordAddIn", u"{6B1D0A10-5A6E-4C1B-9E61-000000000001}", u"Word", u"Tools", 3},
    {u"ZkTest.SecondAddIn", u"{6B1D0A10-5A6E-4C1B-9E61-000000000002}", u"Word", u"Standard", 16},
    {u"ZkTest.ExcelAddIn", u"{6B1D0A10-5A6E-4C1B-9E61-000000000003}", u"Excel", u"Data", 3},
    {u"ZkTest.Failing", u"{6B1D0A10-5A6E-4C1B-9E61-000000000004}", u"Word", u"Tools", 0},
};

constexpr const char16_t* kCaption = u"Test (Zanvik)";
constexpr const char16_t* kTag = u"ZkTest";

std::u16string Num(int32_t n) { return zk::FromUtf8(std::to_string(n)); }

class TestAddIn : public IAddIn {
 public:
  explicit TestAddIn(const ClassInfo& c) : class_(c) {}

  void OnConnection(Host& app, int32_t connectMode, AddInInstance& inst) override {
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
  }

  void OnDisconnection(int32_t removeMode) override {
    if (!app_) return;
    app_->StatusBar(u"ZkTest disconnected " + Num(removeMode) + u" " + progId_);
    if (removeMode == ext_dm_UserClosed) {
      zk::SkipOnError([&] { app_->CommandBars().Item(class_.bar).Item(kCaption)->Delete(); });
    }
    button_.reset();
  }

 private:
  void Click() {
    app_->StatusBar(u"ZkTest clicked " + progId_);
    if (word::Application* w = app_->Word()) {
      if (!w->HasDocument()) return;
      word::Selection& sel = w->Selection();
      std::u16string t = sel.Text();
      for (auto& c : t) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
      }
      zk::SkipOnError([&] {
        sel.Text(t);
        sel.Font().Name(u"Zanvik Unicode");
      });
    } else if (excel::Application* x = app_->Excel()) {
      zk::SkipOnError([&] {
        excel::Range r = x->Selection();
        r.Sort(r.Columns().front(), excel::xlAscending, excel::xlNo);
      });
    }
    app_->MsgBox(u"Test add-in: done.", zk::platform::vbOKOnly | zk::platform::vbInformation);
  }

  const ClassInfo& class_;
  Host* app_ = nullptr;
  std::u16string progId_;
  std::unique_ptr<ButtonEvents> button_;
};

AddInRegistration Registration(const ClassInfo& c) {
  return {c.progId, c.clsid, c.host, u"Zanvik test add-in", u"Tries the office host", c.loadBehavior};
}

}  // namespace

extern "C" uint32_t ZkAddInAbi() { return kAddInAbiVersion; }

extern "C" IAddIn* ZkAddInCreate(const char* progId) {
  if (!progId) return nullptr;
  const std::u16string id = zk::FromUtf8(progId);
  for (const auto& c : kClasses) {
    if (id == c.progId) return new TestAddIn(c);
  }
  return nullptr;
}

extern "C" int32_t ZkDllRegisterServer(zk::platform::IRegistry* registry, const char* libraryPath) {
  if (!registry || !libraryPath) return 1;
  try {
    for (const auto& c : kClasses) RegisterAddIn(*registry, Registration(c), libraryPath);
  } catch (const std::exception&) {
    return 1;
  }
  return 0;
}

extern "C" int32_t ZkDllUnregisterServer(zk::platform::IRegistry* registry) {
  if (!registry) return 1;
  for (const auto& c : kClasses) UnregisterAddIn(*registry, Registration(c));
  return 0;
}
