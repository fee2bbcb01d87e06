// The host with the test add-in: registration, connection modes, buttons across restarts,
// clicks, loading on click, removal and broken libraries.
#include <gtest/gtest.h>

#include <algorithm>

#include "office/addins.h"
#include "office/excel.h"
#include "office/word.h"
#include "platform/forms.h"
#include "platform/registry.h"
#include "base/text.h"
#include "platform/windows.h"

namespace zk::office {
namespace {

using namespace zk::platform;

// One start of Word on a shared settings store.
struct WordRun {
  // Members are built in declaration order, so windows, boxes and app exist before forms, and word
  // before addins; reports is built after addins, but the lambda reaches it only when a report is
  // made.
  explicit WordRun(Registry& registry) : addins(word, registry) {
    // Each message the host reports is kept in order, so a test can read them back instead of
    // showing them.
    addins.report = [this](const std::u16string& t) { reports.push_back(t); };
  }
  WindowManager windows;
  MessageBoxes boxes;
  App app;
  Forms forms{windows, boxes, app};
  office::WordApplication word{forms};
  AddIns addins;
  std::vector<std::u16string> reports;

  // True only when some status bar entry equals text exactly; the test add-in logs its connects,
  // disconnects and clicks there.
  bool Logged(std::u16string_view text) const {
    const auto& log = word.StatusBarLog();
    return std::find(log.begin(), log.end(), text) != log.end();
  }
  int32_t Buttons(const char16_t* bar) { return word.CommandBars().Item(bar).Count(); }
};

class AddInHost : public ::testing::Test {
 protected:
  // Each test gets a fresh Registry holding the test library's registrations, so settings written
  // by one test never reach another.
  void SetUp() override { AddIns::RegisterLibrary(registry, ZK_TEST_ADDIN); }
  Registry registry;
};

// Trailing NULs are stripped because string values are stored with their terminator; a missing
// value gives "(none)", so a failed EXPECT_EQ still prints something readable.
std::u16string Text(const Registry& r, uint32_t root, std::u16string_view key, std::u16string_view name) {
  auto v = r.Peek(root, key, name);
  if (!v) return u"(none)";
  std::string d = v->data;
  while (!d.empty() && d.back() == '\0') d.pop_back();
  return FromUtf8(d);
}

TEST_F(AddInHost, RegistrationWritesTheClassAndTheAddinsKey) {
  EXPECT_EQ(Text(registry, HKEY_CLASSES_ROOT, u"ZkTest.WordAddIn\\CLSID", u""), u"{6B1D0A10-5A6E-4C1B-9E61-000000000001}");
  const std::u16string path =
      Text(registry, HKEY_CLASSES_ROOT, u"CLSID\\{6B1D0A10-5A6E-4C1B-9E61-000000000001}\\InprocServer32", u"");
  EXPECT_EQ(path, FromUtf8(std::filesystem::weakly_canonical(ZK_TEST_ADDIN).string()));
  const char16_t* key = u"Software\\Microsoft\\Office\\Word\\Addins\\ZkTest.WordAddIn";
  EXPECT_EQ(Text(registry, HKEY_CURRENT_USER, key, u"FriendlyName"), u"Zanvik test add-in");
  EXPECT_EQ(Text(registry, HKEY_CURRENT_USER, key, u"Description"), u"Tries the office host");
  auto lb = registry.Peek(HKEY_CURRENT_USER, key, u"LoadBehavior");
  ASSERT_TRUE(lb);
  EXPECT_EQ(lb->type, REG_DWORD);
  // A REG_DWORD is four little-endian bytes, so LoadBehavior 3 reads as 03 00 00 00.
  EXPECT_EQ(lb->data, std::string("\x03\0\0\0", 4));
  AddIns::UnregisterLibrary(registry, ZK_TEST_ADDIN);
  EXPECT_FALSE(registry.KeyPresent(HKEY_CURRENT_USER, key));
  EXPECT_FALSE(registry.KeyPresent(HKEY_CLASSES_ROOT, u"ZkTest.WordAddIn"));
  // Registering and unregistering must close every key handle they opened.
  EXPECT_EQ(registry.OpenHandles(), 0u);
}

TEST_F(AddInHost, StartConnectsByLoadBehaviourAndCloseDisconnects) {
  WordRun w(registry);
  w.addins.StartUp();
  // The number after "connected" is the connect mode the host passed: 1 during StartUp, 0 for a
  // later Connect with ext_cm_AfterStartup.
  EXPECT_TRUE(w.Logged(u"ZkTest connected 1 ZkTest.WordAddIn"));     // LoadBehavior 3
  EXPECT_TRUE(w.Logged(u"ZkTest connected 1 ZkTest.SecondAddIn"));   // 16: this first start
  EXPECT_FALSE(w.addins.IsConnected(u"ZkTest.Failing"));             // 0: never at start
  EXPECT_FALSE(w.addins.IsConnected(u"ZkTest.ExcelAddIn"));          // another host's
  auto lb = registry.Peek(HKEY_CURRENT_USER, u"Software\\Microsoft\\Office\\Word\\Addins\\ZkTest.SecondAddIn", u"LoadBehavior");
  EXPECT_EQ(lb->data, std::string("\x09\0\0\0", 4));  // from now on, on demand
  w.addins.ShutDown();
  EXPECT_TRUE(w.Logged(u"ZkTest disconnected 0 ZkTest.WordAddIn"));
  EXPECT_TRUE(w.Logged(u"ZkTest disconnected 0 ZkTest.SecondAddIn"));
  // The button outlives the shutdown; the next run finds it there and does not rebuild it.
  EXPECT_EQ(w.Buttons(u"Tools"), 1);  // the shutdown deletes nothing
  EXPECT_TRUE(w.reports.empty());
}

TEST_F(AddInHost, ASecondConnectionAddsNoSecondButton) {
  WordRun w(registry);
  w.addins.StartUp();
  // The disconnect and reconnect leave the button in place, so the add-in must find its own button
  // by its OnAction and not add another.
  w.addins.Disconnect(u"ZkTest.WordAddIn", ext_dm_HostShutdown);
  ASSERT_TRUE(w.addins.Connect(u"ZkTest.WordAddIn", ext_cm_AfterStartup));
  EXPECT_TRUE(w.Logged(u"ZkTest connected 0 ZkTest.WordAddIn"));
  EXPECT_EQ(w.Buttons(u"Tools"), 1);
  EXPECT_EQ(w.word.CommandBars().Item(u"Tools").Item(1)->OnAction, u"!<ZkTest.WordAddIn>");
}

TEST_F(AddInHost, ButtonsOutliveTheHostAndAClickLoadsTheAddInAndReachesEveryHolder) {
  {
    WordRun first(registry);
    first.addins.StartUp();
    first.addins.ShutDown();
  }
  WordRun w(registry);
  // The body holds "abc def"; selecting 4 to 7 covers "def", which the click turns into "DEF" and
  // sets in the add-in's font.
  w.word.Add().MakeRange(0, 0).Text(u"abc def");
  w.addins.StartUp();
  EXPECT_FALSE(w.addins.IsConnected(u"ZkTest.SecondAddIn"));  // on demand now
  ASSERT_EQ(w.Buttons(u"Standard"), 1);                       // its button came back from the settings
  const ControlPtr b = w.word.CommandBars().Item(u"Standard").FindControl(u"ZkTest");
  ASSERT_TRUE(b);
  w.word.Selection().SetRange(4, 7);
  // Both add-ins hold the "ZkTest" tag, so the click reaches two; SecondAddIn is not connected
  // yet, so it is loaded first, with mode 0.
  EXPECT_EQ(w.word.CommandBars().Click(b), 2);  // both holders of the tag
  EXPECT_TRUE(w.Logged(u"ZkTest connected 0 ZkTest.SecondAddIn"));
  EXPECT_TRUE(w.Logged(u"ZkTest clicked ZkTest.WordAddIn"));
  EXPECT_TRUE(w.Logged(u"ZkTest clicked ZkTest.SecondAddIn"));
  EXPECT_EQ(w.word.ActiveDocument().Text(), u"abc DEF\r");
  EXPECT_EQ(w.word.Selection().Font().Name(), u"Zanvik Unicode");
  // One message box per add-in that handled the click.
  ASSERT_EQ(w.boxes.shown.size(), 2u);
  EXPECT_EQ(w.boxes.shown[0].prompt, u"Test add-in: done.");
  EXPECT_EQ(w.boxes.shown[0].title, u"Microsoft Word");
}

TEST_F(AddInHost, RemovingDisconnectsWithModeOneAndForgetsTheAddIn) {
  WordRun w(registry);
  w.addins.StartUp();
  // Remove disconnects with mode 1, lets the add-in delete its button and drops its settings key,
  // while SecondAddIn stays connected.
  w.addins.Remove(u"ZkTest.WordAddIn");
  EXPECT_TRUE(w.Logged(u"ZkTest disconnected 1 ZkTest.WordAddIn"));
  EXPECT_EQ(w.Buttons(u"Tools"), 0);  // the add-in deletes its button when removed
  EXPECT_FALSE(registry.KeyPresent(HKEY_CURRENT_USER, u"Software\\Microsoft\\Office\\Word\\Addins\\ZkTest.WordAddIn"));
  EXPECT_TRUE(w.addins.IsConnected(u"ZkTest.SecondAddIn"));
}

TEST_F(AddInHost, BrokenLibrariesAndFailingAddInsAreReported) {
  // Each broken add-in is registered twice, the second time under a class id built from the last
  // character of its ProgID, so the three do not share one class id.
  auto registerAt = [&](const char16_t* progId, const std::string& path) {
    AddInRegistration r{progId, u"{00000000-0000-0000-0000-0000000000AA}", u"Word", u"broken", u"", 3};
    RegisterAddIn(registry, r, path);
    r.clsid = std::u16string(u"{00000000-0000-0000-0000-0000000000") + progId[std::char_traits<char16_t>::length(progId) - 1] + u"}";
    RegisterAddIn(registry, r, path);
  };
  registerAt(u"Broken.Missing1", "/nonexistent/libmissing.so");
  registerAt(u"Broken.NoEntry2", ZK_BROKEN_ADDIN);
  // A bare file name is refused before any loading is tried.
  registerAt(u"Broken.Relative3", "libzk_test_addin.so");
  WordRun w(registry);
  w.addins.StartUp();
  // A broken or failing add-in is only reported; StartUp goes on and connects the rest.
  EXPECT_TRUE(w.addins.IsConnected(u"ZkTest.WordAddIn"));  // the host goes on
  // ZkTest.Failing has LoadBehavior 0, so only an explicit Connect tries it, and it fails while
  // connecting.
  ASSERT_FALSE(w.addins.Connect(u"ZkTest.Failing", ext_cm_AfterStartup));
  std::u16string all;
  for (const auto& r : w.reports) all += r + u"\n";
  const std::string text = ToUtf8(all);
  EXPECT_NE(text.find("The add-in Broken.Missing1 could not be loaded: its library could not be loaded"), std::string::npos) << text;
  EXPECT_NE(text.find("The add-in Broken.NoEntry2 could not be loaded: its library"), std::string::npos) << text;
  EXPECT_NE(text.find("no entry point"), std::string::npos) << text;
  EXPECT_NE(text.find("The add-in Broken.Relative3 could not be loaded: its registration names no absolute library path"),
            std::string::npos) << text;
  EXPECT_NE(text.find("The add-in ZkTest.Failing could not be loaded: it failed while connecting (this add-in always fails)"),
            std::string::npos) << text;
  // An unknown ProgID fails, and its report is the last one made.
  EXPECT_FALSE(w.addins.Connect(u"Nobody.Registered", ext_cm_AfterStartup));
  EXPECT_NE(ToUtf8(w.reports.back()).find("it is not registered"), std::string::npos);
  // Registering a library without the entry point throws rather than writing anything.
  EXPECT_THROW(AddIns::RegisterLibrary(registry, ZK_BROKEN_ADDIN), std::runtime_error);
}

TEST_F(AddInHost, ExcelAddInSortsTheSelection) {
  WindowManager windows;
  MessageBoxes boxes;
  App app;
  Forms forms{windows, boxes, app};
  office::ExcelApplication x(forms);
  // Bound to the Excel host, only the add-in registered for Excel is connected.
  AddIns addins(x, registry);
  office::Workbook& b = x.Add();
  // A1 to A3 get "c", "a", "b"; sorted, A1 holds "a" and A3 holds "c".
  for (int32_t r = 1; r <= 3; ++r) b.Sheet(1).SetText(r, 1, r == 2 ? u"a" : r == 1 ? u"c" : u"b");
  addins.StartUp();
  ASSERT_TRUE(addins.IsConnected(u"ZkTest.ExcelAddIn"));
  b.Sheet(1).ParseRange(u"A1:A3").Select();
  EXPECT_EQ(x.CommandBars().Click(x.CommandBars().FindByCaptionOrTag(u"Data:Test (Zanvik)")), 1);
  EXPECT_EQ(b.Sheet(1).Cells(1, 1).ValueText(), u"a");
  EXPECT_EQ(b.Sheet(1).Cells(3, 1).ValueText(), u"c");
  addins.ShutDown();
}

}  // namespace
}  // namespace zk::office
