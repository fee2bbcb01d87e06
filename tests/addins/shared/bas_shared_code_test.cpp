// basSharedCode on Word's bars: a bar that does not exist gives no button, a button goes before
// the position asked, and the error message names the error and the application.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zk::addins_shared
