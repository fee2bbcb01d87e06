// basSharedCode on Word's bars: a bar that does not exist gives no button, a button goes before
// the position asked, and the error message names the error and the application.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "addins/shared/bas_shared_code.h"
#include "base/error.h"
#include "platform/forms.h"
#include "tests/addins/shared/word_host.h"

namespace zk::addins_shared {
namespace {

using testing::WordHost;

TEST(WordAddInConnection, AnUnknownBarGivesNothingAndTheErrorMessageNamesTheError) {
  WordHost p;
  p.shared.SetHost(p.word, p.instance);
  EXPECT_EQ(p.shared.AddBarButton(u"No Such Bar", u"X", u"X", 0), nullptr);
  EXPECT_EQ(p.shared.AddConvertButton(u"No Such Bar"), nullptr);
  // Before a position.
  p.Bar(u"Edit").Add()->Tag = u"first";
  auto b = p.shared.AddBarButton(u"Edit", u"new", u"New", 1);
  ASSERT_TRUE(b);
  EXPECT_EQ(p.Bar(u"Edit").Item(1), b);
  p.shared.ShowErrorMessage(ZkError(91, "x", "Object variable not set"));
  ASSERT_EQ(p.boxes.shown.size(), 1u);
  EXPECT_EQ(p.boxes.shown[0].prompt, u"Error :Object variable not set (91)");
  EXPECT_EQ(p.boxes.shown[0].title, u"Error in Microsoft Word");
  EXPECT_EQ(p.boxes.shown[0].buttons, platform::vbOKOnly);
}

// ColumnLetter: the character of code number + 64 for the first 26 columns, then the letters
// Excel gives its columns; numbers that are no column are refused.
TEST(ColumnLetter, TheLettersOfEveryColumnOfASheet) {
  const std::pair<int32_t, const char16_t*> cases[] = {{1, u"A"},    {2, u"B"},     {26, u"Z"},     {27, u"AA"},   {28, u"AB"},
                                                       {52, u"AZ"},  {53, u"BA"},   {702, u"ZZ"},   {703, u"AAA"}, {16384, u"XFD"}};
  for (const auto& [n, letters] : cases) EXPECT_EQ(basSharedCode::ColumnLetter(n), letters) << n;
  for (int32_t n = 1; n <= 26; ++n) EXPECT_EQ(basSharedCode::ColumnLetter(n), std::u16string(1, static_cast<char16_t>(n + 64)));
  for (int32_t n : {0, -1, 16385, INT32_MIN, INT32_MAX}) {
    try {
      basSharedCode::ColumnLetter(n);
      ADD_FAILURE() << n;
    } catch (const ZkError& e) {
      EXPECT_EQ(e.Number(), 5) << n;
    }
  }
}

}  // namespace
}  // namespace zk::addins_shared
