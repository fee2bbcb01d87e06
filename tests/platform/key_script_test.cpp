#include "platform/key_script.h"

#include <gtest/gtest.h>

#include <string>

namespace zk::platform {
namespace {

// Deep nesting is refused with a clear error instead of exhausting the stack; nesting up to
// the limit still types.
TEST(KeyScript, NestingIsBounded) {
  auto nested = [](size_t depth, char16_t open, std::u16string_view close) {
    std::u16string s(depth, open);
    s += u'a';
    for (size_t i = 0; i < depth; ++i) s += close;
    return s;
  };
  EXPECT_EQ(ParseKeyScript(nested(kMaxKeyScriptNesting, u'^', u"")).size(), 2 * kMaxKeyScriptNesting + 2);
  EXPECT_EQ(ParseKeyScript(nested(kMaxKeyScriptNesting, u'(', u")")).size(), 2u);
  for (const auto& bad : {nested(kMaxKeyScriptNesting + 1, u'^', u""), nested(60000, u'+', u""),
                          nested(60000, u'(', u")"), nested(60000, u'(', u""), std::u16string(60000, u'%')}) {
    try {
      ParseKeyScript(bad);
      ADD_FAILURE() << "accepted " << bad.size() << " characters";
    } catch (const KeyScriptError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("nested deeper than 200"), std::string::npos) << what;
      EXPECT_LT(what.size(), 200u);  // the script is shown by its start
    }
  }
  // Mixed: modifiers inside groups count together.
  std::u16string mixed;
  for (size_t i = 0; i < kMaxKeyScriptNesting; ++i) mixed += u"^(";
  mixed += u'a';
  mixed += std::u16string(kMaxKeyScriptNesting, u')');
  EXPECT_THROW(ParseKeyScript(mixed), KeyScriptError);
}

}  // namespace
}  // namespace zk::platform
