// The settings file's text as other tools and users leave it: names beyond U+FFFF, regedit's
// continued hex lines, comments, and where the file is when none is given.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "base/error.h"
#include "base/text.h"
#include "platform/registry.h"
#include "platform/registry_comments.h"
#include "platform/registry_file.h"
#include "tests/platform/temp_folder.h"

namespace zk::platform {
namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00\n";

// Pieces of a text joined (GCC 12 warns falsely about long chains of string operator+).
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out.append(p);
  return out;
}

TEST(SettingsText, EveryCharacterOfAValueNameIsKept) {
  // The names cover a character past U+FFFF after ASCII, the first and the last code point past
  // U+FFFF, and plain characters below it, so both surrogate halves must survive the UTF-16 to
  // UTF-8 trip each way.
  const std::u16string names[] = {u"smile \U0001F600", u"\U00010000", u"\U0010FFFF end", u"\u1230\u1231 plain"};
  for (const auto& name : names) {
    SCOPED_TRACE(ToUtf8(name));
    ASSERT_TRUE(ValidValueName(name));
    // Each name gets a fresh tree, so one case's value cannot reach the next.
    RegistryRoots roots = EmptyRegistryRoots();
    auto& key = *roots[HKEY_CURRENT_USER];
    auto sub = std::make_unique<RegistryKey>();
    sub->name.assign(1, u'K');
    // The values map is keyed by the folded name and holds the name as written beside the value;
    // the four DWORD bytes are all 1, since only the name matters here.
    sub->values[FoldRegistryName(name)] = {name, RegValue{REG_DWORD, std::string(4, '\1')}};
    key.subkeys[sub->name] = std::move(sub);
    const std::string text = RegistryText(roots);
    // A U+FFFD would mean a surrogate pair was split or replaced on writing.
    EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << text;  // no U+FFFD
    const RegistryRoots back = ParseRegistryText(text, "zk.reg");
    const auto& values = back.at(HKEY_CURRENT_USER)->subkeys.at(u"K")->values;
    ASSERT_EQ(values.size(), 1u);
    // The name read back must equal the original exactly, not just its folded form.
    EXPECT_EQ(values.begin()->second.first, name);
    // Writing the parsed tree again must give the same text, so the round trip is stable.
    EXPECT_EQ(RegistryText(back), text);
  }
}

TEST(SettingsText, RegeditsContinuedHexLinesAreRead) {
  // The first value spreads its bytes over three lines that end in a backslash, the second does
  // the same with CRLF ends, and the third is a quoted string whose doubled backslash stands for
  // one.
  const std::string text = Join({kHeader,
                           "\n[HKEY_CURRENT_USER\\K]\n"
                           "\"Long\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,\\\n"
                           "  17,18,19,1a,\\\n"
                           "  1b,1c\n"
                           "\"Multi\"=hex(7):41,00,00,00,\\\r\n"
                           "  00,00\r\n"
                           "\"Path\"=\"C:\\\\\"\n"});
  const RegistryRoots roots = ParseRegistryText(text, "zk.reg");
  const auto& values = roots.at(HKEY_CURRENT_USER)->subkeys.at(u"K")->values;
  std::string expected;
  // 23 bytes (00 to 16) on the first line, 4 on the second and 2 on the third make 0x1d = 29
  // bytes, the values 0 to 28 in order.
  for (int i = 0; i < 0x1d; ++i) expected.push_back(static_cast<char>(i));
  // Values are looked up by their folded names, so "Long" is found as LONG.
  EXPECT_EQ(values.at(u"LONG").second.data, expected);
  EXPECT_EQ(values.at(u"MULTI").second.type, 7u);
  // hex(7) is REG_MULTI_SZ; 41,00,00,00 plus the continued 00,00 are kept as six raw bytes, and
  // the CR before each line end is not taken as data.
  EXPECT_EQ(values.at(u"MULTI").second.data, std::string("A\0\0\0\0\0", 6));
  EXPECT_EQ(values.at(u"PATH").second.data, std::string("C:\\\0", 4));
  // A continuation that never ends is damage, with its line.
  try {
    ParseRegistryText(Join({kHeader, "[HKEY_CURRENT_USER\\K]\n\"X\"=hex:01,\\\n"}), "zk.reg");
    ADD_FAILURE() << "accepted";
  } catch (const RegistryFileError& e) {
    EXPECT_EQ(e.Line(), 3);
  }
}

TEST(SettingsText, CommentsSurviveAWrite) {
  const std::string old = Join({"; written by hand\n", kHeader,
                          "; about the program\n"
                          "\n[HKEY_CURRENT_USER\\Software\\VELKOR\\ZK2009]\n"
                          "; the layout: 0 to 5\n"
                          "\"KBType\"=\"4\"\n"
                          "; going away\n"
                          "\"Old\"=\"1\"\n"
                          "\"TypingMode\"=\"0\"\n"
                          "; the end\n"});
  // The same tree written again, with "Old" deleted and a value added.
  RegistryRoots roots = ParseRegistryText(old, "zk.reg");
  // Each step of the path is looked up by its folded, upper-case name.
  auto& values = roots[HKEY_CURRENT_USER]->subkeys.at(u"SOFTWARE")->subkeys.at(u"VELKOR")->subkeys.at(u"ZK2009")->values;
  values.erase(u"OLD");
  // The new value is keyed by its folded name and carries "0" plus the NUL that REG_SZ data ends
  // with.
  values[u"ENCODING"] = {u"Encoding", RegValue{REG_SZ, std::string("0\0", 2)}};
  // KeepComments takes the old text's comments and puts them into the freshly written text, which
  // has none of its own.
  const std::string written = KeepComments(old, RegistryText(roots));
  // The comment before the header stays first, the comment after the header moves below the blank
  // line, the comment of the deleted value stays but goes before its key, the others stay above
  // their value or at the end, and the added Encoding comes ahead of KBType and TypingMode.
  EXPECT_EQ(written, Join({"; written by hand\n", kHeader,
                         "\n"
                         "; about the program\n"
                         "; going away\n"  // its value is gone: before its key
                         "[HKEY_CURRENT_USER\\Software\\VELKOR\\ZK2009]\n"
                         "\"Encoding\"=\"0\"\n"
                         "; the layout: 0 to 5\n"
                         "\"KBType\"=\"4\"\n"
                         "\"TypingMode\"=\"0\"\n"
                         "; the end\n"}))
      << written;
  // The comments' new places must not break the file's syntax.
  EXPECT_NO_THROW(ParseRegistryText(written, "zk.reg"));
  // Written again, nothing moves or doubles.
  EXPECT_EQ(KeepComments(written, RegistryText(ParseRegistryText(written, "zk.reg"))), written);
  // A comment with stray carriage returns before its line end is written without them, and
  // then stays as it is.
  const std::string crs = Join({kHeader, "; by hand\r\r\n[HKEY_CURRENT_USER\\K]\r\n\"A\"=\"1\"\r\n"});
  // plain is written from the parsed tree, so it has no comments and "\n" line ends.
  const std::string plain = RegistryText(ParseRegistryText(crs, "zk.reg"));
  const std::string kept = KeepComments(crs, plain);
  // The comment comes back before its key with both CRs dropped.
  EXPECT_NE(kept.find("; by hand\n[HKEY_CURRENT_USER\\K]\n"), std::string::npos) << kept;
  // A second merge with the same written text leaves the result unchanged.
  EXPECT_EQ(KeepComments(kept, plain), kept);
}

TEST(SettingsText, CommentsSurviveTheProgramsOwnWrites) {
  TempFolder t;
  WriteFile(t / "zk.reg", Join({kHeader, "; keep me\n[HKEY_CURRENT_USER\\K]\n\"A\"=\"1\"\n"}));
  Registry r;
  // Once the Registry is bound, changes are written back to this file, and the file's hand-written
  // comment must survive that write.
  r.BindFile(t / "zk.reg");
  // A single Put is enough to rewrite the file.
  r.Put(HKEY_CURRENT_USER, u"K", u"B", RegValue{REG_SZ, std::string("2\0", 2)});
  // The write must have succeeded before the file's content means anything.
  EXPECT_FALSE(r.WriteFailure());
  const std::string now = ReadFile(t / "zk.reg");
  EXPECT_NE(now.find("; keep me\n[HKEY_CURRENT_USER\\K]\n"), std::string::npos) << now;
  EXPECT_NE(now.find("\"B\"=\"2\""), std::string::npos) << now;
}

// Sets an environment variable (or unsets it) for one scope.
class ScopedVariable {
 public:
  // The old value is copied before any change, since the pointer getenv returns need not stay
  // valid after setenv or unsetenv; a null value unsets the variable.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // Puts back the old value, or removes the variable if it was unset before, so one case's
  // environment does not reach the next.
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Held as a pointer, not copied: the caller's string must outlive this object.
  const char* name_;
  // Empty when the variable was unset at construction; an empty string when it was set to "".
  std::optional<std::string> old_;
};

TEST(SettingsText, TheDefaultFileFollowsTheXdgRules) {
  struct Case {
    const char *xdg, *home, *file;  // file null: an error
  } cases[] = {
      {"/cfg", "/home/u", "/cfg/zanvik/registry.reg"},
      {"relative/cfg", "/home/u", "/home/u/.config/zanvik/registry.reg"},  // a relative one is ignored
      {"", "/home/u", "/home/u/.config/zanvik/registry.reg"},
      {nullptr, "/home/u", "/home/u/.config/zanvik/registry.reg"},
      {"/cfg", nullptr, "/cfg/zanvik/registry.reg"},
      {nullptr, nullptr, nullptr},  // never the working folder
      {nullptr, "", nullptr},
      {"rel", "rel/home", nullptr},
  };
  // The cases show the rules: an absolute XDG_CONFIG_HOME is used even without HOME; an unset,
  // empty or relative one gives way to HOME/.config; and when that fallback is needed but HOME is
  // unset, empty or relative, DefaultRegistryFile throws rather than return a relative path.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    // Both variables hold their case's values only until the end of the loop body.
    ScopedVariable xdg("XDG_CONFIG_HOME", c.xdg), home("HOME", c.home);
    if (c.file) {
      EXPECT_EQ(DefaultRegistryFile(), std::filesystem::path(c.file));
    } else {
      try {
        DefaultRegistryFile();
        ADD_FAILURE() << "a settings file without HOME";
      } catch (const ZkError& e) {
        // The error must name HOME, the variable the user has to set.
        EXPECT_NE(e.Description().find("HOME"), std::string::npos) << e.Description();
      }
    }
  }
}

}  // namespace
}  // namespace zk::platform
