// The key names in braces: one table for the key-script reader and CSendKeys.
#include <gtest/gtest.h>

#include "platform/key_names.h"
#include "platform/key_script.h"

namespace zk::platform {
namespace {

using K = ScriptEvent::Kind;

// Several names share one code: BS, BKSP and BACKSPACE are 8, and ~ and ENTER are both 13. F1 to
// F16 run consecutively from 112 to 127.
TEST(KeyNames, TheTableOfBothNotations) {
  // Against the send-keys name table as written down for the parser.
  const std::vector<std::pair<std::u16string, uint16_t>> names = {
      {u"BACKSPACE", 8}, {u"BS", 8},        {u"BKSP", 8},    {u"BREAK", 19},      {u"CAPSLOCK", 20},
      {u"DELETE", 46},   {u"DEL", 46},      {u"DOWN", 40},   {u"END", 35},        {u"ENTER", 13},
      {u"~", 13},        {u"ESC", 27},      {u"HELP", 47},   {u"HOME", 36},       {u"INS", 45},
      {u"INSERT", 45},   {u"LEFT", 37},     {u"NUMLOCK", 144}, {u"PGDN", 34},     {u"PGUP", 33},
      {u"PRTSC", 44},    {u"RIGHT", 39},    {u"SCROLLLOCK", 145}, {u"TAB", 9},    {u"UP", 38},
      {u"F1", 112},      {u"F9", 120},      {u"F16", 127},
  };
  for (const auto& [name, vk] : names) {
    EXPECT_EQ(KeyByName(name), vk) << std::string(name.begin(), name.end());
    // Case does not matter.
    std::u16string lower = name;
    // Only ASCII capitals are lowered, so a name such as "~" stays the same.
    for (auto& c : lower) {
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    EXPECT_EQ(KeyByName(lower), vk);
  }
  // Empty text, prefixes and extensions of names, and unlisted names such as ESCAPE, SPACE and F17
  // give an empty optional.
  for (const std::u16string bad : {u"", u"NUM", u"NUMLOCKX", u"ESCAPE", u"F17", u"SPACE"}) {
    EXPECT_FALSE(KeyByName(bad).has_value()) << std::string(bad.begin(), bad.end());
  }
}

// Each braced key becomes one press and one release. The reader accepts F24 (135, which is 112 +
// 23), past the F16 where KeyByName stops, and refuses F25.
TEST(KeyNames, TheKeyScriptReaderPressesEveryNamedKey) {
  for (const auto& [script, vk] : std::vector<std::pair<std::u16string, uint16_t>>{
           {u"{NUMLOCK}", 144}, {u"{numlock}", 144}, {u"{SCROLLLOCK}", 145}, {u"{BREAK}", 19},
           {u"{PRTSC}", 44}, {u"{HELP}", 47}, {u"{F16}", 127}, {u"{F24}", 135}}) {
    EXPECT_EQ(ParseKeyScript(script), (std::vector<ScriptEvent>{{K::KeyDown, vk}, {K::KeyUp, vk}}))
        << std::string(script.begin(), script.end());
  }
  EXPECT_THROW(ParseKeyScript(u"{ESCAPE}"), KeyScriptError);
  EXPECT_THROW(ParseKeyScript(u"{F25}"), KeyScriptError);
}

}  // namespace
}  // namespace zk::platform
