/*
 * Exercises cRegistry, a property-style wrapper that reads and writes one registry value addressed
 * by ClassKey, SectionKey and ValueKey, against an in-memory Registry. Reads turn each stored type
 * into a Variant and set ValueType to the stored type; writes pick the stored type from ValueType
 * and from the value itself. Failed reads return the Default, while failed writes, creates and
 * deletes raise ZkError 26001 with source "ZK2009.cRegistry". CreateEXEAssociation and
 * CreateAdditionalEXEAssociations build file-type keys under HKEY_CLASSES_ROOT, and after every
 * test the fixture checks that no key handle was left open, error paths included.
 */
#include "shell/c_registry.h"

#include <gtest/gtest.h>

#include <map>

#include "base/error.h"
#include "base/text.h"
#include "tests/base/raised.h"

namespace zk::shell {
namespace {

using namespace zk::platform;
using zk::testing::Raised;

// The section every fixture read and write goes to under HKEY_CURRENT_USER.
constexpr char16_t kSection[] = u"Software\\VELKOR\\ZK2009";

class cRegistryTest : public ::testing::Test {
 protected:
  // Each test starts with the object pointed at HKEY_CURRENT_USER and kSection, so only ValueKey
  // and ValueType remain to be set.
  cRegistryTest() {
    reg.ClassKey(HKEY_CURRENT_USER);
    reg.SectionKey(kSection);
  }
  // Store and Stored reach the Registry directly, bypassing cRegistry, so a test can plant raw
  // bytes and check exactly what was written.
  void Store(const std::u16string& name, RegValue v) { registry.Put(HKEY_CURRENT_USER, kSection, name, std::move(v)); }
  std::optional<RegValue> Stored(const std::u16string& name) { return registry.Peek(HKEY_CURRENT_USER, kSection, name); }
  // Runs after every test, so a key left open by an early return or a raised error inside
  // cRegistry fails the test here.
  void TearDown() override { EXPECT_EQ(registry.OpenHandles(), 0u); }

  Registry registry;
  Environment environment;
  // The third argument makes up the error source: "ZK2009" gives "ZK2009.cRegistry".
  cRegistry reg{registry, environment, u"ZK2009"};
};

TEST_F(cRegistryTest, ReadsEachStoredTypeAndTakesItsType) {
  struct Case {
    uint32_t type;
    std::string data;
    std::u16string text;  // the text read, or
    int32_t number;       // the number read when the type is a DWORD
  };
  // Text types lose one trailing NUL and keep every other byte, so "a\0b\0\0" reads as a, NUL, b,
  // NUL; DWORD rows read little-endian, B0 04 00 00 giving 0x4B0 = 1200, all ones giving -1 and a
  // lone byte 05 giving 5, while the big-endian row 00 00 01 02 gives 0x102 = 258.
  const std::vector<Case> cases = {
      {REG_SZ, std::string("1200\0", 5), u"1200", 0},
      {REG_SZ, std::string("\x80\xE9\0", 3), u"\u20AC\u00E9", 0},
      {REG_SZ, std::string("\0", 1), u"", 0},
      {REG_SZ, "", u"", 0},          // no terminating NUL at all
      {REG_SZ, "abc", u"abc", 0},    // the last byte is kept when it is no NUL
      {REG_MULTI_SZ, std::string("a\0b\0\0", 5), std::u16string(u"a\0b\0", 4), 0},
      {REG_EXPAND_SZ, std::string("%windir%\\zk\0", 12), u"C:\\Windows\\zk", 0},
      {REG_EXPAND_SZ, std::string("%nosuch%\0", 9), u"%nosuch%", 0},
      {REG_DWORD, std::string("\xB0\x04\x00\x00", 4), u"", 1200},
      {REG_DWORD, std::string("\xFF\xFF\xFF\xFF", 4), u"", -1},
      {REG_DWORD, std::string("\x05", 1), u"", 5},
      {REG_DWORD_BIG_ENDIAN, std::string("\x00\x00\x01\x02", 4), u"", 258},
  };
  // The expand rows show that a known %name% is replaced by the Environment's value and an unknown
  // one is left as written; REG_SZ bytes are decoded as single-byte code-page text, not copied as
  // UTF-16.
  reg.ValueKey(u"V");
  for (const auto& c : cases) {
    Store(u"V", {c.type, c.data});
    // ValueType is set to REG_BINARY before each read so the next check proves that the read
    // replaced it with the stored type.
    reg.ValueType(REG_BINARY);
    const bool dword = c.type == REG_DWORD || c.type == REG_DWORD_BIG_ENDIAN;
    EXPECT_EQ(reg.Value(), dword ? Variant(c.number) : Variant(c.text)) << HexUnits(FromCp1252(c.data));
    EXPECT_EQ(reg.ValueType(), static_cast<int32_t>(c.type));
  }
  // Every other type reads as its bytes, as many as were stored.
  for (const auto& [type, bytes] : std::vector<std::pair<uint32_t, std::string>>{
           {REG_BINARY, std::string("\x01\x00\xFF", 3)}, {REG_BINARY, ""}, {REG_NONE, "z"}}) {
    Store(u"V", {type, bytes});
    // Types other than text and DWORD come back as a byte vector of the stored length, the empty
    // one included.
    EXPECT_EQ(reg.Value(), Variant(std::vector<uint8_t>(bytes.begin(), bytes.end())));
    EXPECT_EQ(reg.ValueType(), static_cast<int32_t>(type));
  }
}

TEST_F(cRegistryTest, AFailedReadGivesTheDefaultAndKeepsTheType) {
  // The Default is what Value() returns on any read that fails; it is never stored.
  reg.Default(int32_t{4});
  reg.ValueType(REG_BINARY);
  for (const auto& [section, name] : std::vector<std::pair<std::u16string, std::u16string>>{
           {kSection, u"Missing"}, {u"Software\\Nowhere", u"KBType"}}) {
    reg.SectionKey(section);
    reg.ValueKey(name);
    EXPECT_EQ(reg.Value(), Variant(int32_t{4}));
    EXPECT_EQ(reg.ValueType(), REG_BINARY);
  }
  Store(u"KBType", {REG_SZ, std::string("2\0", 2)});
  reg.SectionKey(kSection);
  // The name differs in case from the stored "KBType" yet is still found, so only the injected
  // query error makes this read fail.
  reg.ValueKey(u"kbtype");
  // Fails the next value query with a code other than ERROR_MORE_DATA; the read answers with the
  // default instead of raising.
  registry.FailNext(RegOp::Query, ERROR_MORE_DATA + 1);
  EXPECT_EQ(reg.Value(), Variant(int32_t{4}));
}

TEST_F(cRegistryTest, WritesByValueType) {
  struct Case {
    int32_t valueType;
    Variant value;
    std::optional<RegValue> stored;  // none: nothing written
  };
  // For string types the stored type follows the text: a %name% pair makes it REG_EXPAND_SZ even
  // when REG_SZ was asked, plain text makes it REG_SZ even when REG_EXPAND_SZ was asked, and a
  // doubled %% alone does not count. Numbers and booleans are written as text (true as "True"), a
  // character outside the code page becomes '?', and both DWORD types store four little-endian
  // bytes as REG_DWORD, so int16 -2 is sign-extended to FE FF FF FF. Text under REG_DWORD writes
  // nothing and raises nothing.
  const Case cases[] = {
      {REG_SZ, int32_t{1200}, RegValue{REG_SZ, std::string("1200\0", 5)}},
      {REG_SZ, std::u16string(u"%windir%\\x"), RegValue{REG_EXPAND_SZ, std::string("%windir%\\x\0", 11)}},
      {REG_SZ, std::u16string(u"100%% sure"), RegValue{REG_SZ, std::string("100%% sure\0", 11)}},
      {REG_EXPAND_SZ, std::u16string(u"plain"), RegValue{REG_SZ, std::string("plain\0", 6)}},
      {REG_SZ, true, RegValue{REG_SZ, std::string("True\0", 5)}},
      {REG_SZ, std::u16string(u"\u00E9\u1200"), RegValue{REG_SZ, std::string("\xE9?\0", 3)}},
      {REG_BINARY, std::vector<uint8_t>{1, 2, 3}, RegValue{REG_BINARY, "\x01\x02\x03"}},
      {REG_DWORD, int32_t{258}, RegValue{REG_DWORD, std::string("\x02\x01\x00\x00", 4)}},
      {REG_DWORD_BIG_ENDIAN, int16_t{-2}, RegValue{REG_DWORD, std::string("\xFE\xFF\xFF\xFF", 4)}},
      {REG_DWORD, std::u16string(u"12"), std::nullopt},
  };
  for (const auto& c : cases) {
    reg.ValueKey(u"W");
    // Each row first plants an old REG_NONE value so a row that writes nothing can be told from
    // one that wrote.
    registry.Put(HKEY_CURRENT_USER, kSection, u"W", {REG_NONE, "old"});
    reg.ValueType(c.valueType);
    reg.Value(c.value);
    const RegValue expected = c.stored.value_or(RegValue{REG_NONE, "old"});
    EXPECT_EQ(Stored(u"W")->type, expected.type) << ToUtf8(CStr(c.value));
    EXPECT_EQ(Stored(u"W")->data, expected.data) << ToUtf8(CStr(c.value));
  }
  // Written as text, read back as text.
  reg.ValueType(REG_SZ);
  reg.Value(int32_t{1200});
  // The integer went in as text, so it comes back as text rather than as 1200.
  EXPECT_EQ(reg.Value(), Variant(std::u16string(u"1200")));
  // A binary value keeps its length both ways.
  reg.ValueType(REG_BINARY);
  reg.Value(std::vector<uint8_t>{9, 8});
  EXPECT_EQ(reg.Value(), Variant(std::vector<uint8_t>{9, 8}));
}

TEST_F(cRegistryTest, ErrorsCarryTheirNumberSourceAndDescription) {
  // HKEY_LOCAL_MACHINE is made read-only after this value is planted, so every create, delete or
  // set under it fails.
  registry.Put(HKEY_LOCAL_MACHINE, u"Software\\Run", u"Old", {REG_SZ, std::string("x\0", 2)});
  registry.SetAccess(HKEY_LOCAL_MACHINE, RootAccess::ReadOnly);
  struct Case {
    const char* what;
    std::function<void()> call;
    int32_t number;
    std::string source, description;
  };
  // Every error that carries a description has this source; the REG_BINARY row given an integer
  // raises 26001 with empty source and description.
  const std::string src = "ZK2009.cRegistry";
  auto lm = [&](const std::u16string& section, const std::u16string& name) {
    reg.ClassKey(HKEY_LOCAL_MACHINE);
    reg.SectionKey(section);
    reg.ValueKey(name);
  };
  // Descriptions show the class key as a signed 32-bit number, then the section and the value
  // name; HKEY_LOCAL_MACHINE prints as -2147483646 and HKEY_CURRENT_USER as -2147483647.
  const Case cases[] = {
      {"CreateKey", [&] { lm(u"Software\\New", u""); reg.CreateKey(); }, 26001, src,
       "Failed to create registry Key: 'Software\\New"},
      {"DeleteKey", [&] { lm(u"Software\\Run", u""); reg.DeleteKey(); }, 26001, src,
       "Failed to delete registry Key: '-2147483646',Section: 'Software\\Run"},
      {"DeleteValue, open", [&] { lm(u"Software\\Run", u"Old"); reg.DeleteValue(); }, 26001, src,
       "Failed to open key '-2147483646',Section: 'Software\\Run' for delete access"},
      {"DeleteValue, delete",
       [&] {
         reg.ClassKey(HKEY_CURRENT_USER);
         reg.SectionKey(kSection);
         // The key is created first so the open succeeds and the failure comes only from deleting
         // a value that is not there.
         reg.CreateKey();
         reg.ValueKey(u"Nothing");
         reg.DeleteValue();
       },
       26001, src, "Failed to delete registry Key: '-2147483647',Section: 'Software\\VELKOR\\ZK2009',Key: 'Nothing"},
      {"Value let, key",
       [&] {
         lm(u"Software\\Run", u"ZK2009");
         reg.ValueType(REG_SZ);
         reg.Value(std::u16string(u"C:\\ZK2009.EXE"));
       },
       26001, src,
       "Failed to set registry value Key: '-2147483646',Section: 'Software\\Run',Key: 'ZK2009' to value: "
       "'C:\\ZK2009.EXE'"},
      {"Value let, not bytes",
       [&] {
         reg.ClassKey(HKEY_CURRENT_USER);
         reg.SectionKey(kSection);
         reg.ValueType(REG_BINARY);
         reg.Value(int32_t{1});
       },
       26001, "", ""},
      {"Value let, type 0",
       [&] {
         reg.ClassKey(HKEY_CURRENT_USER);
         reg.SectionKey(kSection);
         reg.ValueKey(u"Top");
         // Type 0 matches none of the write branches, and this row raises a number other than
         // 26001.
         reg.ValueType(0);
         reg.Value(int32_t{5});
       },
       static_cast<int32_t>(0x800469A9u), src,
       "Failed to set registry value Key: '-2147483647',Section: 'Software\\VELKOR\\ZK2009',Key: 'Top' to value: '5'"},
  };
  for (const auto& c : cases) {
    const ZkError e = Raised(c.call);
    EXPECT_EQ(e.Number(), c.number) << c.what;
    EXPECT_EQ(e.Source(), c.source) << c.what;
    EXPECT_EQ(e.Description(), c.description) << c.what;
  }
  // The object keeps its properties after an error.
  EXPECT_EQ(reg.ValueKey(), u"Top");
  // ValueType keeps the 0 set in the last row; a raised error does not reset it.
  EXPECT_EQ(reg.ValueType(), 0);
}

TEST_F(cRegistryTest, KeysAndValuesAreCreatedTestedDeletedAndEnumerated) {
  // The fixture's Registry starts empty, so kSection does not exist yet.
  EXPECT_FALSE(reg.KeyExists());
  EXPECT_TRUE(reg.CreateKey());
  EXPECT_TRUE(reg.KeyExists());
  reg.ValueType(REG_SZ);
  for (const char16_t* name : {u"Top", u"Left"}) {
    reg.ValueKey(name);
    reg.Value(int32_t{0});
  }
  std::vector<std::u16string> names;
  int32_t count = -1;
  EXPECT_TRUE(reg.EnumerateValues(names, count));
  // The count covers both values just written, Top and Left.
  EXPECT_EQ(count, 2);
  // The lower-case name still deletes "Top", names being matched without regard to case.
  reg.ValueKey(u"top");
  EXPECT_TRUE(reg.DeleteValue());
  EXPECT_FALSE(Stored(u"Top"));
  reg.SectionKey(u"Software\\VELKOR");
  // EnumerateSections lists the subkeys of the current section, so the parent gives ZK2009.
  EXPECT_TRUE(reg.EnumerateSections(names, count));
  EXPECT_EQ(names, std::vector<std::u16string>{u"ZK2009"});
  EXPECT_EQ(count, 1);
  reg.SectionKey(u"Software\\Nowhere");
  // A section that does not exist still returns true, with a count of 0.
  EXPECT_TRUE(reg.EnumerateSections(names, count));
  EXPECT_EQ(count, 0);
  reg.SectionKey(kSection);
  EXPECT_TRUE(reg.DeleteKey());
  EXPECT_FALSE(reg.KeyExists());
}

// The default value of a key under HKEY_CLASSES_ROOT, as text; none when it is not there.
std::optional<std::string> ClassText(Registry& r, const std::u16string& key) {
  // A key's default value is the one with an empty name.
  const auto v = r.Peek(HKEY_CLASSES_ROOT, key, u"");
  if (!v || v->type != REG_SZ) return std::nullopt;
  // Drops the final byte, the stored NUL; on empty data size() - 1 wraps to npos and substr
  // returns the empty string.
  return v->data.substr(0, v->data.size() - 1);
}

TEST_F(cRegistryTest, AFileTypeIsRegisteredWithEveryVerbAskedFor) {
  // The path's surrounding spaces are trimmed and it is wrapped in quotes in every command and in
  // the icon entry; empty menu texts take the defaults &Open, &Print and "&Install " plus the
  // extension, and the last argument follows the path after a comma as the icon index.
  reg.CreateEXEAssociation(u"  C:\\Program Files\\Zanvik\\zkedit.exe ", u"Zanvik.Note", u"Zanvik note", u"zkn",
                           u"", true, u"", true, u"&New note", true, u"", 2);
  const std::map<std::u16string, std::string> expected = {
      {u".zkn", "Zanvik.Note"},
      {u"Zanvik.Note", "Zanvik note"},
      {u"Zanvik.Note\\shell\\open", "&Open"},
      {u"Zanvik.Note\\shell\\open\\command", "\"C:\\Program Files\\Zanvik\\zkedit.exe\" \"%1\""},
      {u"Zanvik.Note\\shell\\print", "&Print"},
      {u"Zanvik.Note\\shell\\print\\command", "\"C:\\Program Files\\Zanvik\\zkedit.exe\" /p \"%1\""},
      {u"Zanvik.Note\\shell\\add", "&Install zkn"},
      {u"Zanvik.Note\\shell\\add\\command", "\"C:\\Program Files\\Zanvik\\zkedit.exe\" /a \"%1\""},
      {u"Zanvik.Note\\shell\\new", "&New note"},
      {u"Zanvik.Note\\shell\\new\\command", "\"C:\\Program Files\\Zanvik\\zkedit.exe\" /n \"%1\""},
      {u"Zanvik.Note\\DefaultIcon", "\"C:\\Program Files\\Zanvik\\zkedit.exe\",2"},
  };
  for (const auto& [key, text] : expected) EXPECT_EQ(ClassText(registry, key), text) << ToUtf8(key);
  // The object is left on HKEY_CLASSES_ROOT, so further verbs go to the same class.
  EXPECT_EQ(reg.ClassKey(), static_cast<int32_t>(HKEY_CLASSES_ROOT));
  // The list is read as verb, menu text, command triples: the triple whose verb holds a backslash
  // is skipped whole, the next is read from where it ends, and a non-text command such as 7 is
  // stored as its text.
  reg.CreateAdditionalEXEAssociations(
      u"Zanvik.Note", {std::u16string(u"convert"), std::u16string(u"&Convert"), std::u16string(u"zkconv.exe \"%1\""),
                       std::u16string(u"bad\\verb"), std::u16string(u"x"), std::u16string(u"y"),
                       std::u16string(u"sort"), std::u16string(u"&Sort"), int32_t{7}});
  EXPECT_EQ(ClassText(registry, u"Zanvik.Note\\shell\\convert"), "&Convert");
  EXPECT_EQ(ClassText(registry, u"Zanvik.Note\\shell\\convert\\command"), "zkconv.exe \"%1\"");
  EXPECT_EQ(ClassText(registry, u"Zanvik.Note\\shell\\sort\\command"), "7");  // the triple after a bad one
  EXPECT_FALSE(ClassText(registry, u"Zanvik.Note\\shell\\bad\\verb"));
}

TEST_F(cRegistryTest, AFileTypeTakesTheDefaultMenuTextsAndOnlyTheVerbsAskedFor) {
  // An already quoted path is used as given, not quoted twice, and with only the four leading
  // arguments only the open verb is made.
  reg.CreateEXEAssociation(u"\"C:\\Zanvik\\zk.exe\"", u"Zanvik.Doc", u"", u"zkd");
  EXPECT_EQ(ClassText(registry, u"Zanvik.Doc\\shell\\open"), "&Open");
  EXPECT_EQ(ClassText(registry, u"Zanvik.Doc\\shell\\open\\command"), "\"C:\\Zanvik\\zk.exe\" \"%1\"");
  for (const char16_t* absent : {u"Zanvik.Doc\\shell\\print", u"Zanvik.Doc\\shell\\new", u"Zanvik.Doc\\shell\\add",
                                 u"Zanvik.Doc\\DefaultIcon"}) {
    EXPECT_FALSE(registry.Peek(HKEY_CLASSES_ROOT, absent, u"")) << ToUtf8(absent);
  }
  // A second call on the same class adds the verbs it asks for beside the keys already there.
  reg.CreateEXEAssociation(u"C:\\Zanvik\\zk.exe", u"Zanvik.Doc", u"", u"zkd", u"", true, u"", false, u"", true);
  EXPECT_EQ(ClassText(registry, u"Zanvik.Doc\\shell\\print"), "&Print");
  EXPECT_EQ(ClassText(registry, u"Zanvik.Doc\\shell\\add"), "&Install zkd");
}

TEST_F(cRegistryTest, AnUnsafeProgramPathOrNameRegistersNothing) {
  struct Case {
    std::u16string path, className, extension;
  };
  // Each row breaks one rule on path, class or extension: a quote inside the path or at one end
  // only, a path that is blank or only quotes, an empty class, and a class or extension holding a
  // backslash.
  const Case cases[] = {
      {u"C:\\x.exe\" /evil \"", u"Zanvik.Doc", u"zkd"},  // would pass /evil to every document opened
      {u"\"C:\\x.exe", u"Zanvik.Doc", u"zkd"},
      {u"   ", u"Zanvik.Doc", u"zkd"},
      {u"\"\"", u"Zanvik.Doc", u"zkd"},
      {u"C:\\x.exe", u"", u"zkd"},
      {u"C:\\x.exe", u"..\\txtfile", u"zkd"},
      {u"C:\\x.exe", u"Zanvik.Doc", u"txt\\shell"},
  };
  for (const auto& c : cases) {
    // Every row raises kRegistryError with the object's source instead of writing part of the
    // association.
    const ZkError e = Raised([&] { reg.CreateEXEAssociation(c.path, c.className, u"", c.extension); });
    EXPECT_EQ(e.Number(), kRegistryError) << ToUtf8(c.path);
    EXPECT_EQ(e.Source(), "ZK2009.cRegistry");
  }
  std::vector<std::u16string> keys;
  int32_t count = 0;
  reg.ClassKey(HKEY_CLASSES_ROOT);
  reg.SectionKey(u"");
  // An empty section under HKEY_CLASSES_ROOT enumerates the root's own keys, so a count of 0 shows
  // that no row left a key behind.
  reg.EnumerateSections(keys, count);
  EXPECT_EQ(count, 0);
}

TEST_F(cRegistryTest, FurtherVerbsNeedWholeTriplesAndAKnownClass) {
  reg.ClassKey(HKEY_CLASSES_ROOT);
  const std::vector<Variant> verb = {std::u16string(u"edit"), std::u16string(u"&Edit"), std::u16string(u"e.exe")};
  // The class has no key, so the verb is not added.
  reg.CreateAdditionalEXEAssociations(u"Nothing.Here", verb);
  EXPECT_FALSE(registry.Peek(HKEY_CLASSES_ROOT, u"Nothing.Here\\shell\\edit", u""));
  registry.Put(HKEY_CLASSES_ROOT, u"Known", u"", {REG_SZ, std::string("k\0", 2)});
  // Only two parts of a triple are given, so nothing is written.
  reg.CreateAdditionalEXEAssociations(u"Known", {verb[0], verb[1]});
  EXPECT_FALSE(registry.Peek(HKEY_CLASSES_ROOT, u"Known\\shell\\edit", u""));
  reg.CreateAdditionalEXEAssociations(u"Known", verb);
  EXPECT_EQ(ClassText(registry, u"Known\\shell\\edit\\command"), "e.exe");
  // Under the object's own root: the same class name under HKEY_CURRENT_USER is another key.
  reg.ClassKey(HKEY_CURRENT_USER);
  reg.CreateAdditionalEXEAssociations(u"Known", {std::u16string(u"view"), std::u16string(u"V"), std::u16string(u"v")});
  EXPECT_FALSE(registry.Peek(HKEY_CLASSES_ROOT, u"Known\\shell\\view", u""));
}

}  // namespace
}  // namespace zk::shell
