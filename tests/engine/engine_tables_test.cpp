// The engine's data files: the embedded set loads, and a slip planted in a copy of a file fails
// the load with that file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine_tables.h"
#include "engine/key_names.h"
#include "platform/keys.h"

namespace zk::engine {
namespace {

// A copy of the embedded files that a test may change.
class FileSet {
 public:
  // Each embedded file's name and text are copied into owned strings, so a test can edit one file
  // without changing the embedded data.
  FileSet() {
    for (const EmbeddedFile& f : EmbeddedEngineFiles()) copies_.push_back({std::string(f.name), std::string(f.text)});
  }

  // Replaces the first occurrence of `from` in a file; returns the line it stands on.
  int Replace(std::string_view file, std::string_view from, std::string_view to) {
    std::string& text = Text(file);
    const std::size_t at = text.find(from);
    if (at == std::string::npos) {
      ADD_FAILURE() << file << " holds no \"" << from << "\"";
      return 0;
    }
    text.replace(at, from.size(), to);
    // The line number is one more than the count of newlines before the match. A match on the
    // third line follows two newlines and gives 3.
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
  }

  void Remove(std::string_view file) {
    // Every copy with that name is dropped, which makes the load see the file as absent.
    std::erase_if(copies_, [&](const Copy& c) { return c.name == file; });
  }

  std::vector<EmbeddedFile> Files() const {
    // The list is rebuilt from the current copies each time, in the embedded order, so it reflects
    // every edit made so far.
    std::vector<EmbeddedFile> files;
    for (const Copy& c : copies_) files.push_back({c.name, c.text});
    return files;
  }

 private:
  struct Copy {
    std::string name, text;
  };
  std::string& Text(std::string_view file) {
    for (Copy& c : copies_) {
      if (c.name == file) return c.text;
    }
    // An unknown name records a failure and falls back to the first file's text, so the caller
    // still gets a string to edit.
    ADD_FAILURE() << "no file " << file;
    return copies_.front().text;
  }
  std::vector<Copy> copies_;
};

// Loads the files and returns the error, which must name `file` and `line`.
std::string LoadError(const FileSet& set, std::string_view file, int line) {
  // The load must throw DataFileError. Its file and line must match, and its message must contain
  // "file:line", or "file:" alone when the line is 0 for whole-file slips.
  try {
    LoadEngineTables(set.Files());
  } catch (const DataFileError& e) {
    EXPECT_EQ(e.File(), file) << e.what();
    EXPECT_EQ(e.Line(), line) << e.what();
    EXPECT_NE(std::string(e.what()).find(std::string(file) + (line ? ":" + std::to_string(line) : std::string(":"))),
              std::string::npos)
        << e.what();
    return e.what();
  }
  // A load that succeeds despite the slip is a failure, and an empty message is returned.
  ADD_FAILURE() << "the slip in " << file << " loaded";
  return {};
}

TEST(EngineTables, TheEmbeddedFilesLoad) {
  // The fixed counts are 135 starting keys and 32 fixed codes. The tens entry is U+1372, the
  // Ethiopic ten ፲. Tables() returns the same object on every call.
  const EngineTables t = LoadEngineTables(EmbeddedEngineFiles());
  EXPECT_EQ(t.startingKeys.size(), 135u);
  EXPECT_EQ(t.fixedCodes.size(), 32u);
  EXPECT_EQ(t.ten, u'\u1372');
  EXPECT_EQ(&Tables(), &Tables());  // loaded once
}

// Each slip holds a label, a file, the text to find, its replacement, and a fragment the error
// message must contain.
struct Slip {
  const char* what;
  const char* file;
  const char* from;
  const char* to;
  const char* message;
};

TEST(EngineTables, APlantedSlipNamesItsFileAndLine) {
  const Slip slips[] = {
      {"unknown key name", "agafari-consonants.tsv", "Q\tቀ\tቐ", "Qu\tቀ\tቐ", "\"Qu\" is no key and no typing code"},
      {"unknown key in a key set", "key-sets.tsv", "phonetic 4\ttrap\tOEM8", "phonetic 4\ttrap\tOEM9", "\"OEM9\" is no key"},
      {"unknown typing code", "typewriter-choices.tsv", "W\tdead Shift+/", "W\tdead Shift+;", "\"dead Shift+;\""},
      {"a key without a typing code", "power-geez-keys.tsv", "Alt+1\trelease", "Shift+Alt+1\trelease", "has no typing code"},
      {"bad column count", "phonetic-vowels.tsv", "A\t3\t3\tall", "A\t3\t3", "3 columns, the header names 4"},
      {"extra column", "tens.tsv", "Ctrl+2\t፳", "Ctrl+2\t፳\t፳", "3 columns, the header names 2"},
      {"changed header", "phonetic-consonants.tsv", "key\tbase\tlabialised", "key\tbass\tlabialised",
       "the header must name the columns key base labialised"},
      {"offset out of range", "phonetic-vowels.tsv", "U\t1\t1\tall", "U\t99\t1\tall", "\"99\" is out of range (0 to 15)"},
      {"not a number", "agafari-dead-keys.tsv", "/\tplain\t2\t2", "/\tplain\ttwo\t2", "\"two\" is not a number"},
      {"duplicate row", "alpas-keys.tsv", "Alt+1\trelease", "Alt+'\trelease", "duplicate row: \"Alt+'\" already stands on line"},
      {"duplicate typing code", "typing-codes.tsv", "Caps+W A\t1471", "Caps+W A\t1470", "duplicate row: code 1470"},
      {"duplicate starting key", "starting-keys.tsv", "Shift\t0..9 A..Z", "Shift\t0..9 A..Z A", "duplicate row"},
      {"a key coded twice", "key-coding.tsv", "GetCurrentKey\tShift\t-\t", "GetCurrentKey\tShift\t- Q\t",
       "the key \"Q\" is coded twice"},
      {"unknown rule", "typewriter-keys.tsv", "T\tC2", "T\tC9", "\"C9\" is none of"},
      {"unknown condition", "key-coding.tsv", "\tTypewriter\tdead =", "\tTypist\tdead =", "\"Typist\" is none of"},
      {"not Ethiopic", "power-geez-consonants.tsv", "S\tሰ", "S\ts", "\"s\" is no Ethiopic character"},
      {"two characters", "typewriter-alternates.tsv", "first\tሰ\tሸ", "first\tሰ\tሸሸ", "\"ሸሸ\" is not one character"},
      {"not a literal key", "literal-key-actions.tsv", "literal Ctrl+/", "literal Ctrl+Q",
       "\"Ctrl+Q\" is no literal key"},
      {"unknown action", "numeral-keys.tsv", "paste ፫", "pasta ፫", "\"pasta ፫\" is no action"},
      {"too many actions", "agafari-keys.tsv", "release Alt, type ፡", "release Alt, release Alt, release Alt, %(^), type ፡",
       "more than 4 actions"},
      {"released key is no modifier", "alpas-keys.tsv", "release Alt", "release Tab", "only Shift, Ctrl or Alt"},
      {"a fixed key with a base", "typewriter-keys.tsv", "G\tfixed\tnone", "G\tfixed\tገ", "a fixed key has no base"},
      {"a choice for no fixed key", "typewriter-choices.tsv", "K\tany", "H\tany", "\"H\" is no fixed key"},
      {"alternate without its code", "phonetic-consonants.tsv", "\tCtrl+Q\n", "\tnone\n", "an alternate goes with the code"},
      {"a layout-4 key silent about layout 5", "phonetic-combinations.tsv", "Alt+'\t5\tnothing", "Alt+,\t5\tnothing",
       "duplicate row"},
      {"too many released keys", "literal-keys.tsv", "'\t'\t` '\t", "'\t'\t` ' /\t", "more than two keys released"},
      {"raw hook value that is none", "starting-keys.tsv", "] 0x6F20", "] 0xZZ", "\"0xZZ\" is no hook key value"},
      {"range across kinds", "key-sets.tsv", "Agafari\trelease\tShift+0..9", "Agafari\trelease\tShift+0..Z", "is no range of letters or digits"},
  };
  for (const Slip& s : slips) {
    SCOPED_TRACE(s.what);
    // Each slip gets a fresh set, so only one slip is planted per load. The line returned by
    // Replace is the line the error must name.
    FileSet set;
    const int line = set.Replace(s.file, s.from, s.to);
    const std::string error = LoadError(set, s.file, line);
    EXPECT_NE(error.find(s.message), std::string::npos) << error;
  }
}

// Slips that only the rest of the file shows: a missing file, a table without its catch-all
// row (both name the file), a row after the catch-all, a layout-4 row with nothing said about
// layout 5.
TEST(EngineTables, SlipsOfAWholeFileNameTheFile) {
  {
    FileSet set;
    set.Remove("tens.tsv");
    EXPECT_NE(LoadError(set, "tens.tsv", 0).find("no such data file"), std::string::npos);
  }
  {
    FileSet set;
    set.Replace("tens.tsv", "any\t፲\n", "");
    EXPECT_NE(LoadError(set, "tens.tsv", 0).find("no \"any\" row"), std::string::npos);
  }
  {
    FileSet set;
    // For key-coding.tsv the message also names the routine and the condition whose "any" row is
    // gone.
    set.Replace("key-coding.tsv", "GetCurrentKeyAlpas\tnone\tany\talways\tany\tnone\tkey\tnone\n", "");
    EXPECT_NE(LoadError(set, "key-coding.tsv", 0).find("GetCurrentKeyAlpas none has no \"any\" row"), std::string::npos);
  }
  {
    FileSet set;
    // The added row is the line after the catch-all, so the error must point at line + 1.
    const int line = set.Replace("agafari-dead-keys.tsv", "any\tplain\t0\t0\n", "any\tplain\t0\t0\n=\tplain\t5\t5\n");
    EXPECT_NE(LoadError(set, "agafari-dead-keys.tsv", line + 1).find("a row after the \"any\" row"), std::string::npos);
  }
  {
    FileSet set;
    // With the layout-5 row deleted, the unchanged Replace below serves only to find the line of
    // the layout-4 row the error must name.
    set.Replace("phonetic-combinations.tsv", "Alt+'\t5\tnothing\n", "");
    const int line = set.Replace("phonetic-combinations.tsv", "Alt+'\t4", "Alt+'\t4");
    EXPECT_NE(LoadError(set, "phonetic-combinations.tsv", line).find("has no row for layout 5"), std::string::npos);
  }
}

// Modifiers add 65536 for Shift, 131072 for Ctrl and 262144 for Alt, the last from 327902 − 65536
// − 222. Their order does not matter. Lowercase letters, unknown symbols, a repeated modifier, a
// trailing plus, F0, F13, Win, an empty name and a space all yield no key.
TEST(KeyNames, NamesAndCombinations) {
  struct Case {
    const char* name;
    int32_t hookKey;  // 0: no key
  };
  const Case cases[] = {
      {"A", 65},          {"0", 48},          {";", 186},         {"`", 192},          {"'", 222},
      {"\\", 220},        {"F9", 120},        {"ScrollLock", 145}, {"OEM8", 223},      {"Alt", 18},
      {"Ctrl+K", 131147}, {"Shift+'", 65758}, {"Ctrl+Alt", 131090}, {"Shift+Ctrl+D", 196676},
      {"Shift+Alt+'", 327902}, {"Alt+Shift+'", 327902},
      {"a", 0},           {"?", 0},           {"Shift+Shift+A", 0}, {"Ctrl+", 0},       {"F13", 0},
      {"F0", 0},          {"Win+A", 0},       {"", 0},             {" ", 0},
  };
  for (const Case& c : cases) {
    const auto key = KeyCombinationByName(c.name);
    // A 0 in the table stands for a name that must not parse.
    if (c.hookKey == 0) {
      EXPECT_FALSE(key.has_value()) << c.name;
    } else {
      ASSERT_TRUE(key.has_value()) << c.name;
      EXPECT_EQ(HookKeyOf(*key), c.hookKey) << c.name;
    }
  }
}

}  // namespace
}  // namespace zk::engine
