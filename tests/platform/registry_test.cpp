/*
 * Tests the registry emulation through its Windows-style calls and its helpers Put, Peek and
 * KeyPresent. It covers values of every type kept in a bound text file and read back by a second
 * registry, and damaged files rejected with their line and left untouched. It also covers a failed
 * write undone in memory, names that ignore case, key info and enumeration buffer sizes, access
 * per root, key deletion rules and injected failures. After a change, the bound file holds exactly
 * what ExportText gives. Several tests end by checking that OpenHandles is zero, so every
 * successful RegOpenKeyExA or RegCreateKeyExA here is paired with RegCloseKey.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "base/error.h"
#include "base/text.h"
#include "tests/platform/temp_folder.h"

namespace zk::platform {
namespace {

// The key all round-trip values go under. The read-back spells it in lower case to show that paths
// match regardless of case.
constexpr char16_t kSection[] = u"Software\\VELKOR\\ZK2009";

// Gives each test its own folder, named by process id and test name, so concurrent runs and
// different tests never share a file. The settings file lies in a "sub" folder that is not created
// here, so binding or the first write has to create it.
class RegistryFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zk-registry-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears anything left by an earlier run that had the same process id and test name.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    file_ = dir_ / "sub" / "registry.reg";
  }
  // Runs even after a failed assertion, so no folder is left behind.
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_, file_;
};

TEST_F(RegistryFileTest, EveryValueTypeSurvivesARestart) {
  // The values cover text with and without its NUL, zero length, inner NULs, quotes, backslashes,
  // bytes above 0x7F, control characters, a one-byte DWORD, big-endian, multi-string, empty
  // binary, REG_NONE and the unnamed value. Each must come back with identical type and bytes, so
  // the file format has to carry arbitrary bytes, not only well-formed text.
  const std::vector<std::pair<std::u16string, RegValue>> values = {
      {u"Text", {REG_SZ, std::string("1200\0", 5)}},
      {u"Quotes \"and\" \\", {REG_SZ, std::string("a \"b\" \\c\x80\xE9\0", 11)}},
      {u"Empty", {REG_SZ, std::string("\0", 1)}},
      {u"NoNul", {REG_SZ, "abc"}},
      {u"ZeroLength", {REG_SZ, ""}},
      {u"InnerNul", {REG_SZ, std::string("a\0b\0", 4)}},
      {u"Control", {REG_SZ, std::string("tab\there\nline\0", 15)}},
      {u"Expand", {REG_EXPAND_SZ, std::string("%windir%\\x\0", 11)}},
      {u"Dword", {REG_DWORD, std::string("\x01\x02\x00\x80", 4)}},
      {u"ShortDword", {REG_DWORD, std::string("\x01", 1)}},
      {u"Big", {REG_DWORD_BIG_ENDIAN, std::string("\x00\x00\x01\x02", 4)}},
      {u"Multi", {REG_MULTI_SZ, std::string("one\0two\0\0", 9)}},
      {u"Binary", {REG_BINARY, std::string("\x00\xFF\x10", 3)}},
      {u"EmptyBinary", {REG_BINARY, ""}},
      {u"None", {REG_NONE, "x"}},
      {u"", {REG_SZ, std::string("default\0", 8)}},
  };
  {
    // The inner scope ends this registry before the second one binds, so the read-back depends
    // only on what reached the file.
    Registry r;
    r.BindFile(file_);
    for (const auto& [name, v] : values) r.Put(HKEY_CURRENT_USER, kSection, name, v);
    HKEY k = 0;
    // A key with no values, under another root, must still be written to the file and survive.
    ASSERT_EQ(r.RegCreateKeyExA(HKEY_LOCAL_MACHINE, u"Software\\Empty Key", KEY_QUERY_VALUE, k), ERROR_SUCCESS);
    r.RegCloseKey(k);
    // The writer's temporary must be gone once the write has finished.
    EXPECT_FALSE(std::filesystem::exists(file_.string() + ".tmp"));
    EXPECT_EQ(ReadFile(file_), r.ExportText());
  }
  // A fresh registry bound to the same file stands in for a restart of the program.
  Registry again;
  again.BindFile(file_);
  for (const auto& [name, v] : values) {
    auto got = again.Peek(HKEY_CURRENT_USER, u"software\\velkor\\zk2009", name);
    ASSERT_TRUE(got) << ToUtf8(name);
    EXPECT_EQ(got->type, v.type) << ToUtf8(name);
    EXPECT_EQ(got->data, v.data) << ToUtf8(name);
  }
  EXPECT_TRUE(again.KeyPresent(HKEY_LOCAL_MACHINE, u"SOFTWARE\\EMPTY KEY"));
  // The text is readable: plain texts and numbers are written as such.
  const std::string text = ReadFile(file_);
  // The text keeps the key's first spelling, and writes text values without their trailing NUL:
  // "1200\0" appears as "1200".
  EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\VELKOR\\ZK2009]"), std::string::npos);
  EXPECT_NE(text.find("\"Text\"=\"1200\""), std::string::npos);
  // The DWORD bytes 01 02 00 80, read little-endian, give 0x80000201.
  EXPECT_NE(text.find("\"Dword\"=dword:80000201"), std::string::npos);
  // "@" names the unnamed value in the .reg format.
  EXPECT_NE(text.find("@=\"default\""), std::string::npos);
}

TEST_F(RegistryFileTest, DamagedFileIsReportedWithItsLineAndLeftAlone) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"REGEDIT4\n", 1},
      {"Windows Registry Editor Version 5.00\n\n\"A\"=\"1\"\n", 3},
      {"Windows Registry Editor Version 5.00\n[HKEY_NOWHERE\\x]\n", 2},
      {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\a]\n\"A\"=\"unterminated\n", 3},
      {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\a]\n\"A\"=dword:12\n", 3},
      {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\a]\n\"A\"=hex:zz\n", 3},
      {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\a]\n\"A\"=\"x\" junk\n", 3},
      {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\a\n", 2},
      {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\a]\n\"A\"=\"\xE1\x88\x80\"\n", 3},
      {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\a\\\\b]\n", 2},
  };
  for (const auto& [content, line] : cases) {
    std::filesystem::create_directories(file_.parent_path());
    // Written in binary mode so every case's bytes reach the file unchanged.
    std::ofstream(file_, std::ios::binary) << content;
    Registry r;
    try {
      r.BindFile(file_);
      // ADD_FAILURE rather than ASSERT, so the checks below still run for this case.
      ADD_FAILURE() << "accepted: " << content;
    } catch (const RegistryFileError& e) {
      EXPECT_EQ(e.Line(), line) << content;
      EXPECT_EQ(e.File(), file_);
      // The message carries the place as "path:line: ".
      EXPECT_NE(std::string(e.what()).find(file_.string() + ":" + std::to_string(line) + ": "), std::string::npos)
          << e.what();
    }
    // A rejected file leaves the registry unbound, so this Put changes memory only and the damaged
    // file stays byte for byte.
    EXPECT_FALSE(r.File());  // not bound: nothing will be written over it
    r.Put(HKEY_CURRENT_USER, u"x", u"y", {REG_SZ, std::string("1\0", 2)});
    EXPECT_EQ(ReadFile(file_), content);
  }
}

TEST_F(RegistryFileTest, AFailedWriteIsReportedAndUndone) {
  std::filesystem::create_directories(dir_);
  // A plain file where a folder is needed makes BindFile throw, and leaves the registry unbound.
  std::ofstream(dir_ / "blocker") << "a file where a folder should be";
  Registry blocked;
  EXPECT_THROW(blocked.BindFile(dir_ / "blocker" / "registry.reg"), ZkError);
  EXPECT_FALSE(blocked.File());

  Registry r;
  r.BindFile(file_);
  r.Put(HKEY_CURRENT_USER, u"Kept", u"v", {REG_SZ, std::string("1\0", 2)});
  const std::string before = ReadFile(file_);
  // With the folder left readable and searchable but not writable, the next write to the file
  // fails.
  std::filesystem::permissions(file_.parent_path(), std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_exec);
  HKEY k = 0;
  // The failed write turns into ERROR_REGISTRY_IO_FAILED. The new key is undone in memory while
  // the earlier one stays, and write permission is given back first so the checks and TearDown can
  // use the folder.
  EXPECT_EQ(r.RegCreateKeyExA(HKEY_CURRENT_USER, u"Software", KEY_SET_VALUE, k), ERROR_REGISTRY_IO_FAILED);
  std::filesystem::permissions(file_.parent_path(), std::filesystem::perms::owner_all);
  EXPECT_FALSE(r.KeyPresent(HKEY_CURRENT_USER, u"Software"));
  EXPECT_TRUE(r.KeyPresent(HKEY_CURRENT_USER, u"Kept"));
  EXPECT_EQ(r.OpenHandles(), 0u);
  // WriteFailure keeps a message naming the file and why it could not be written.
  ASSERT_TRUE(r.WriteFailure());
  EXPECT_NE(r.WriteFailure()->find(file_.string()), std::string::npos) << *r.WriteFailure();
  EXPECT_NE(r.WriteFailure()->find("read-only"), std::string::npos) << *r.WriteFailure();
  EXPECT_EQ(ReadFile(file_), before);
}

// Two spellings of one value name reach the same value: the second write replaces the data, yet
// enumeration reports the first spelling. Index 1 gives ERROR_NO_MORE_ITEMS because only one value
// exists.
TEST(Registry, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
  Registry r;
  HKEY k = 0;
  ASSERT_EQ(r.RegCreateKeyExA(HKEY_CURRENT_USER, u"Software\\VELKOR\\ZK2009", 0x3F, k), ERROR_SUCCESS);
  ASSERT_EQ(r.RegSetValueExA(k, u"TypingMode", REG_SZ, std::string("1\0", 2)), ERROR_SUCCESS);
  ASSERT_EQ(r.RegSetValueExA(k, u"TYPINGMODE", REG_SZ, std::string("0\0", 2)), ERROR_SUCCESS);
  r.RegCloseKey(k);
  ASSERT_EQ(r.RegOpenKeyExA(HKEY_CURRENT_USER, u"software\\velkor\\zk2009", KEY_QUERY_VALUE, k), ERROR_SUCCESS);
  RegValue v;
  EXPECT_EQ(r.RegQueryValueExA(k, u"typingmode", v), ERROR_SUCCESS);
  EXPECT_EQ(v.data, std::string("0\0", 2));
  std::u16string name;
  EXPECT_EQ(r.RegEnumValueA(k, 0, name), ERROR_SUCCESS);
  EXPECT_EQ(name, u"TypingMode");
  EXPECT_EQ(r.RegEnumValueA(k, 1, name), ERROR_NO_MORE_ITEMS);
  r.RegCloseKey(k);
  EXPECT_EQ(r.OpenHandles(), 0u);
}

// RegQueryInfoKeyA counts a key's subkeys and values and measures their longest names;
// RegEnumValueA refuses a name its buffer cannot hold with its NUL, as Windows does.
TEST(Registry, KeyInfoAndTheEnumerationBufferSize) {
  Registry r;
  HKEY k = 0, sub = 0;
  ASSERT_EQ(r.RegCreateKeyExA(HKEY_CURRENT_USER, u"Software\\VELKOR\\ZK2009", 0x3F, k), ERROR_SUCCESS);
  ASSERT_EQ(r.RegCreateKeyExA(HKEY_CURRENT_USER, u"Software\\VELKOR\\ZK2009\\Toolbar", 0x3F, sub), ERROR_SUCCESS);
  r.RegCloseKey(sub);
  ASSERT_EQ(r.RegSetValueExA(k, u"Encoding", REG_SZ, std::string("0\0", 2)), ERROR_SUCCESS);
  ASSERT_EQ(r.RegSetValueExA(k, u"TypingMode", REG_SZ, std::string("1\0", 2)), ERROR_SUCCESS);
  RegKeyInfo info;
  ASSERT_EQ(r.RegQueryInfoKeyA(k, info), ERROR_SUCCESS);
  EXPECT_EQ(info.subKeys, 1u);
  // The sizes count characters without the NUL: "Toolbar" is 7 and "TypingMode" is 10.
  EXPECT_EQ(info.maxSubKeyLen, 7u);
  EXPECT_EQ(info.values, 2u);
  EXPECT_EQ(info.maxValueNameLen, 10u);
  std::u16string name = u"unchanged";
  // A refused enumeration leaves the output name as it was.
  EXPECT_EQ(r.RegEnumValueA(k, 1, name, 10), ERROR_MORE_DATA);  // "TypingMode" needs 11
  EXPECT_EQ(name, u"unchanged");
  EXPECT_EQ(r.RegEnumValueA(k, 1, name, 11), ERROR_SUCCESS);
  EXPECT_EQ(name, u"TypingMode");
  r.RegCloseKey(k);
  // A closed handle is invalid for any later call.
  EXPECT_EQ(r.RegQueryInfoKeyA(k, info), ERROR_INVALID_HANDLE);
  EXPECT_EQ(r.OpenHandles(), 0u);
}

// With ReadOnly, HKEY_LOCAL_MACHINE keys still open for KEY_QUERY_VALUE. Setting or deleting
// values, opening with wider access, and creating or deleting keys are all refused. Denied refuses
// even the query open.
TEST(Registry, AccessPolicyPerRoot) {
  Registry r;
  r.Put(HKEY_LOCAL_MACHINE, u"Software\\Run", u"Old", {REG_SZ, std::string("x\0", 2)});
  r.SetAccess(HKEY_LOCAL_MACHINE, RootAccess::ReadOnly);
  HKEY k = 0;
  EXPECT_EQ(r.RegOpenKeyExA(HKEY_LOCAL_MACHINE, u"Software\\Run", KEY_QUERY_VALUE, k), ERROR_SUCCESS);
  EXPECT_EQ(r.RegSetValueExA(k, u"New", REG_SZ, "y"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(r.RegDeleteValueA(k, u"Old"), ERROR_ACCESS_DENIED);
  r.RegCloseKey(k);
  EXPECT_EQ(r.RegOpenKeyExA(HKEY_LOCAL_MACHINE, u"Software\\Run", 0x3F, k), ERROR_ACCESS_DENIED);
  EXPECT_EQ(r.RegCreateKeyExA(HKEY_LOCAL_MACHINE, u"Software\\Run", 0x3F, k), ERROR_ACCESS_DENIED);
  EXPECT_EQ(r.RegDeleteKeyA(HKEY_LOCAL_MACHINE, u"Software\\Run"), ERROR_ACCESS_DENIED);
  r.SetAccess(HKEY_LOCAL_MACHINE, RootAccess::Denied);
  EXPECT_EQ(r.RegOpenKeyExA(HKEY_LOCAL_MACHINE, u"Software\\Run", KEY_QUERY_VALUE, k), ERROR_ACCESS_DENIED);
  EXPECT_EQ(r.OpenHandles(), 0u);
}

// RegDeleteKeyA refuses a key that still has subkeys, and the empty path, with
// ERROR_ACCESS_DENIED. It reports a missing key as ERROR_FILE_NOT_FOUND and matches names
// regardless of case, so deleting the child and then the parent succeeds.
TEST(Registry, KeysWithSubkeysAreNotDeletedAndFailuresCanBeInjected) {
  Registry r;
  r.Put(HKEY_CURRENT_USER, u"A\\B", u"v", {REG_DWORD, std::string(4, '\0')});
  EXPECT_EQ(r.RegDeleteKeyA(HKEY_CURRENT_USER, u"A"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(r.RegDeleteKeyA(HKEY_CURRENT_USER, u"A\\C"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(r.RegDeleteKeyA(HKEY_CURRENT_USER, u""), ERROR_ACCESS_DENIED);
  EXPECT_EQ(r.RegDeleteKeyA(HKEY_CURRENT_USER, u"a\\b"), ERROR_SUCCESS);
  EXPECT_EQ(r.RegDeleteKeyA(HKEY_CURRENT_USER, u"A"), ERROR_SUCCESS);

  // The next two opens return the injected error; the third behaves normally again.
  r.FailNext(RegOp::Open, ERROR_ACCESS_DENIED, 2);
  HKEY k = 0;
  EXPECT_EQ(r.RegOpenKeyExA(HKEY_CURRENT_USER, u"", KEY_QUERY_VALUE, k), ERROR_ACCESS_DENIED);
  EXPECT_EQ(r.RegOpenKeyExA(HKEY_CURRENT_USER, u"", KEY_QUERY_VALUE, k), ERROR_ACCESS_DENIED);
  EXPECT_EQ(r.RegOpenKeyExA(HKEY_CURRENT_USER, u"", KEY_QUERY_VALUE, k), ERROR_SUCCESS);
  r.RegCloseKey(k);
  // Closing the same handle twice fails the second time.
  EXPECT_EQ(r.RegCloseKey(k), ERROR_INVALID_HANDLE);
}

}  // namespace
}  // namespace zk::platform
