// The host writes its settings file once for what belongs together: the command bars at its
// close, a library's registration.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/text.h"
#include "office/addins.h"
#include "office/command_bars.h"
#include "platform/registry.h"

namespace zk::office {
namespace {

namespace fs = std::filesystem;

// The folder name includes the process id and test name, and is removed both before and after use,
// so tests do not see each other's registry file.
struct TempFile {
  fs::path dir = fs::temp_directory_path() / ("zk-settings-writes-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TempFile() {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~TempFile() { fs::remove_all(dir); }
  fs::path File() const { return dir / "registry.reg"; }
};

// The key under which the command bars are saved and loaded.
constexpr char16_t kBarsKey[] = u"Software\\Microsoft\\Office\\Word\\CommandBars";

// Each control becomes "bar:caption/tag/action", so two sets of bars compare by content and order.
std::vector<std::u16string> Buttons(const CommandBars& bars) {
  std::vector<std::u16string> out;
  for (const auto& b : bars.Bars()) {
    for (const auto& c : b->Controls()) out.push_back(b->Name() + u":" + c->Caption + u"/" + c->Tag + u"/" + c->OnAction);
  }
  return out;
}

// Five bars with six controls each make 30. A Save must cost exactly one file write however many
// controls it holds.
TEST(SettingsWrites, TheCommandBarsAreSavedInOneWrite) {
  TempFile t;
  platform::Registry r;
  r.BindFile(t.File());
  CommandBars bars({u"Tools", u"Table", u"Edit", u"Text", u"Lists"});
  for (const auto* name : {u"Tools", u"Table", u"Edit", u"Text", u"Lists"}) {
    for (int i = 0; i < 6; ++i) {
      ControlPtr c = bars.Item(name).Add();
      c->Caption = std::u16string(name) + u" button " + FromUtf8(std::to_string(i));
      c->Tag = u"Tag" + FromUtf8(std::to_string(i));
      c->OnAction = u"!<pParlex.WordAddIn>";
    }
  }
  const uint64_t before = r.FileWrites();
  bars.Save(r, kBarsKey);
  EXPECT_EQ(r.FileWrites(), before + 1);
  // Saved again with one button less: again one write, and what another program reads is
  // the new set.
  bars.Item(u"Edit").Item(1)->Delete();
  bars.Save(r, kBarsKey);
  EXPECT_EQ(r.FileWrites(), before + 2);
  // A fresh Registry bound to the same file reads only what was written. This shows the file holds
  // the 29 remaining controls.
  platform::Registry fresh;
  fresh.BindFile(t.File());
  CommandBars again({u"Tools", u"Table", u"Edit", u"Text", u"Lists"});
  again.Load(fresh, kBarsKey);
  EXPECT_EQ(Buttons(again), Buttons(bars));
  EXPECT_EQ(Buttons(again).size(), 29u);
}

// RegisterServer returns 0 and writes once for both classes, and UnregisterServer does the same.
TEST(SettingsWrites, ALibrarysRegistrationIsWrittenOnceAndRemovedOnce) {
  TempFile t;
  platform::Registry r;
  r.BindFile(t.File());
  const AddInRegistration classes[] = {
      {u"pTest.AddIn", u"{11111111-2222-3333-4444-555555555555}", u"Word", u"Test", u"A test add-in", 3},
      {u"pTest.Helper", u"{11111111-2222-3333-4444-666666666666}", u"", u"", u"", 0},
  };
  EXPECT_EQ(RegisterServer(&r, "/lib/test.so", classes), 0);
  EXPECT_EQ(r.FileWrites(), 1u);
  EXPECT_TRUE(r.KeyPresent(platform::HKEY_CURRENT_USER, u"Software\\Microsoft\\Office\\Word\\Addins\\pTest.AddIn"));
  EXPECT_TRUE(r.KeyPresent(platform::HKEY_CLASSES_ROOT, u"pTest.Helper\\CLSID"));
  EXPECT_EQ(UnregisterServer(&r, classes), 0);
  EXPECT_EQ(r.FileWrites(), 2u);
  EXPECT_FALSE(r.KeyPresent(platform::HKEY_CLASSES_ROOT, u"pTest.AddIn"));
  // A registration that cannot be completed leaves nothing of itself.
  r.FailNext(platform::RegOp::Set, platform::ERROR_ACCESS_DENIED, 1);
  EXPECT_EQ(RegisterServer(&r, "/lib/test.so", classes), 1);
  EXPECT_FALSE(r.KeyPresent(platform::HKEY_CLASSES_ROOT, u"pTest.AddIn"));
  EXPECT_EQ(r.FileWrites(), 2u);
}

}  // namespace
}  // namespace zk::office
