// Which handler of the legacy engine a key runs: the previous key's vowel handler in the
// phonetic layout, the key's glyph handler in the typewriter; and the load-time checks of the
// handlers' names in the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_tables.h"
#include "engine/legacy_tables.h"
#include "legacy_fixture.h"

namespace zk::engine::testing {
namespace {

// The handler is chosen by the previous key: b alone runs none, and the a after it runs the
// handler named for b, not one named for a.
TEST(LegacyRoutines, BThenARunsTheVowelHandlerOfB) {
  LegacyTypist t(false);
  EXPECT_EQ(t.Type(u"b"), "62");
  EXPECT_EQ(t.engine->LastRoutine(), "");  // a consonant after no consonant runs no handler
  EXPECT_EQ(t.Type(u"a"), "C6");
  EXPECT_EQ(t.engine->LastRoutine(), "mod_phonetic.VowelAfterB");
}

// The previous key decides the handler, whatever the current key; keys without a handler run
// none.
TEST(LegacyRoutines, EveryPreviousKeyAndItsVowelHandler) {
  // Each key script is paired with the suffix that completes "mod_phonetic.VowelAfter"; for
  // example, "^q" expects mod_phonetic.VowelAfterCtrlQ.
  const std::vector<std::pair<std::u16string, std::string>> handlers = {
      {u"b", "B"},        {u"c", "C"},     {u"d", "D"},          {u"f", "F"},         {u"g", "G"},
      {u"h", "H"},        {u"j", "J"},     {u"k", "K"},          {u"l", "L"},         {u"m", "M"},
      {u"n", "N"},        {u"p", "P"},     {u"q", "Q"},          {u"r", "R"},         {u"s", "S"},
      {u"t", "T"},        {u"v", "V"},     {u"w", "W"},          {u"x", "X"},         {u"y", "Y"},
      {u"z", "Z"},        {u"^q", "CtrlQ"}, {u"^p", "CtrlP"},    {u"^z", "CtrlZ"},    {u"^k", "CtrlK"},
      {u"+6", "Shift6"},  {u";", "Semicolon"}, {u"=", "Equals"}, {u",", "Comma"},     {u"-", "Minus"},
      {u".", "Period"},   {u"/", "Slash"}, {u"[", "LeftBracket"}, {u"\\", "Backslash"}, {u"]", "RightBracket"},
  };
  for (const auto& [key, name] : handlers) {
    // Three different current keys follow each previous key, so a handler that varied with the
    // vowel would fail at least one of them; a fresh typist per case keeps one case's previous key
    // out of the next.
    for (const std::u16string vowel : {u"a", u"e", u"+e"}) {
      LegacyTypist t(false);
      t.Type(key);
      t.Type(vowel);
      EXPECT_EQ(t.engine->LastRoutine(), "mod_phonetic.VowelAfter" + name) << ToUtf8(key) << " then " << ToUtf8(vowel);
    }
  }
  // With a vowel or the apostrophe as the previous key, the following a runs no handler, so
  // LastRoutine stays empty.
  for (const std::u16string key : {u"a", u"e", u"i", u"o", u"u", u"'"}) {
    LegacyTypist t(false);
    t.Type(key);
    t.Type(u"a");
    EXPECT_EQ(t.engine->LastRoutine(), "") << ToUtf8(key);
  }
}

TEST(LegacyRoutines, EveryTypewriterKeyAndItsGlyphHandler) {
  // Typewriter names are completed with the "frmZK." prefix, and several keys expect the shared
  // processkeys handler.
  const std::vector<std::pair<std::u16string, std::string>> handlers = {
      {u"a", "ta"},           {u"b", "tB"},           {u"c", "tC"},          {u"d", "td"},
      {u"e", "te"},           {u"f", "tf"},           {u"g", "processkeys"}, {u"h", "th"},
      {u"i", "ti"},           {u"j", "tj"},           {u"k", "processkeys"}, {u"l", "tl"},
      {u"m", "tM"},           {u"n", "tn"},           {u"o", "to_"},         {u"p", "tP"},
      {u"q", "shgreater"},    {u"r", "tR"},           {u"s", "tS"},          {u"t", "tt"},
      {u"u", "tu_"},          {u"v", "tv_"},          {u"w", "tw"},          {u"x", "tx"},
      {u"y", "ty"},           {u"z", "tq"},           {u"+a", "processkeys"}, {u"+b", "processkeys"},
      {u"+c", "shC"},         {u"+d", "shd"},         {u"+e", "processkeys"}, {u"+f", "shf"},
      {u"+g", "shg"},         {u"+h", "shh"},         {u"+i", "shi"},        {u"+j", "shj"},
      {u"+k", "shk"},         {u"+l", "shl"},         {u"+m", "shm"},        {u"+n", "shn"},
      {u"+o", "processkeys"}, {u"+p", "shp"},         {u"+q", "shq"},        {u"+r", "processkeys"},
      {u"+s", "processkeys"}, {u"+t", "sht"},         {u"+u", "shu"},        {u"+v", "shv"},
      {u"+w", "shw"},         {u"+x", "processkeys"}, {u"+y", "shY"},        {u"+z", "shz"},
      {u";", "shco_semi"},    {u",", "shlessthan"},   {u"-", "shhyphen"},    {u"`", "shtilde2"},
      {u"[", "shLeftSq"},     {u"+-", "processkeys"}, {u"+[", "shsLeftSq"},  {u"+,", "shSLessThan"},
      {u"+;", "shscolonsemi"}, {u"+0", "shshift0"},   {u"+1", "shiftOne"},   {u"+2", "shiftTwo"},
      {u"+3", "shshift3"},    {u"+4", "processkeys"}, {u"+5", "shshift5"},   {u"+6", "shshift6"},
      {u"+7", "shshift7"},    {u"+8", "processkeys"}, {u"+9", "shshift9"},
  };
  for (const auto& [key, name] : handlers) {
    // Each key is typed alone and after the dead keys / and Shift+\, all expecting the same name,
    // so the glyph handler depends on the key only.
    for (const std::u16string dead : {u"", u"/", u"+\\"}) {
      LegacyTypist t(true);
      t.Type(dead + key);
      EXPECT_EQ(t.engine->LastRoutine(), "frmZK." + name) << ToUtf8(dead + key);
    }
  }
  // A dead key has no glyph handler.
  for (const std::u16string dead : {u"/", u"+\\", u"="}) {
    LegacyTypist t(true);
    t.Type(dead);
    EXPECT_EQ(t.engine->LastRoutine(), "") << ToUtf8(dead);
  }
}

// A copy of the embedded files with one replacement; the load must fail naming file and line.
void ExpectSlip(std::string_view file, std::string_view from, std::string_view to, std::string_view message) {
  // Every embedded file is copied in order, and only the first match of from in the named file is
  // edited; the list handed to the loader is built in a second pass, once copies has stopped
  // growing.
  std::vector<std::pair<std::string, std::string>> copies;
  int line = 0;
  for (const EmbeddedFile& f : EmbeddedEngineFiles()) {
    std::string text(f.text);
    if (f.name == file) {
      const std::size_t at = text.find(from);
      // ASSERT_NE returns from this helper when from is absent, so no load is tried on an unedited
      // copy.
      ASSERT_NE(at, std::string::npos) << file << " holds no " << from;
      line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
      text.replace(at, from.size(), to);
    }
    copies.emplace_back(std::string(f.name), std::move(text));
  }
  std::vector<EmbeddedFile> files;
  for (const auto& [name, text] : copies) files.push_back({name, text});
  // A load that succeeds records a failure without stopping the test; only DataFileError is
  // caught, so any other exception escapes the helper.
  try {
    LoadLegacyTables(files);
    ADD_FAILURE() << "the slip in " << file << " loaded: " << to;
  } catch (const DataFileError& e) {
    EXPECT_EQ(e.File(), file) << e.what();
    EXPECT_EQ(e.Line(), line) << e.what();
    // The message only has to contain the expected text, not equal it.
    EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
  }
}

TEST(LegacyRoutines, AnUnknownOrRepeatedHandlerNameStopsTheLoad) {
  // The unedited files must load, so each failure below comes from its single edit.
  EXPECT_NO_THROW(LoadLegacyTables(EmbeddedEngineFiles()));
  ExpectSlip("legacy-phonetic-vowels.tsv", "mod_phonetic.VowelAfterC", "mod_phonetic.VowelAfterCC",
             "unknown routine \"mod_phonetic.VowelAfterCC\"");
  // Renaming D's handler to B's makes B's name appear twice, and the error must point at the
  // edited line.
  ExpectSlip("legacy-phonetic-vowels.tsv", "mod_phonetic.VowelAfterD", "mod_phonetic.VowelAfterB",
             "the routine mod_phonetic.VowelAfterB is given twice");
  // The tab and newline around the name make the match a whole field, so it is not taken as the
  // prefix of a longer name.
  ExpectSlip("legacy-typewriter-glyphs.tsv", "\tfrmZK.tC\n", "\tfrmZK.tc\n", "unknown routine \"frmZK.tc\"");
  ExpectSlip("legacy-typewriter-glyphs.tsv", "D\tdefault\tA5\t-\tfrmZK.td", "D\tdefault\tA5\t-\tfrmZK.tB",
             "the routine frmZK.tB is given twice");
  // Here the key B after / is given processkeys while its other rows keep tB, so one key names two
  // routines.
  ExpectSlip("legacy-typewriter-glyphs.tsv", "B\t/\tAB F9\t-\tfrmZK.tB", "B\t/\tAB F9\t-\tfrmZK.processkeys",
             "the key's rows name two routines");
}

}  // namespace
}  // namespace zk::engine::testing
