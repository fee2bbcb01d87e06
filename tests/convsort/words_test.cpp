// The word splitter and the converter's word dictionary.
#include <gtest/gtest.h>

#include "convsort_test_util.h"

namespace zk::convsort {
namespace {

using Words = std::vector<std::u16string>;

// Each case splits on any character of its delimiter string. Runs of delimiters give no empty
// words. A max_count of -1 means no limit, while 0 or -5 give no words at all. An empty delimiter
// string keeps the text as one word. Delimiters are matched exactly, so "X" splits "aXbxc" but "x"
// does not.
TEST(SplitWords, Cases) {
  const struct {
    std::u16string text;
    std::u16string delimiters;
    int32_t max_count;
    Words words;
  } cases[] = {
      {u"  one.two ", u" .", -1, {u"one", u"two"}},
      {u" . .. ", u" .", -1, {}},
      {u"", u" ", -1, {}},
      {u"one two three", u" ", 2, {u"one", u"two"}},
      {u"one two three", u" ", 0, {}},
      {u"one two three", u" ", -5, {}},
      {u"one", u"", -1, {u"one"}},
      {u"a\tb\r\nc", u"\t\r\n", -1, {u"a", u"b", u"c"}},
      {u"\u1230\u120B\u121D \u1200\u1308\u122D", u" ", -1,
       {u"\u1230\u120B\u121D", u"\u1200\u1308\u122D"}},
      {u"aXbxc", u"X", -1, {u"a", u"bxc"}},  // exact comparison
  };
  for (const auto& c : cases) {
    // The trace shows the UTF-8 form of the input, so a failing expectation names the case it came
    // from.
    SCOPED_TRACE(ToUtf8(c.text));
    EXPECT_EQ(SplitWords(c.text, c.delimiters, c.max_count), c.words);
  }
}

TEST(SplitWords, LongTextsSplitWhole) {
  // Far beyond 32,767 characters and 65,535 words.
  std::u16string text;
  // 70,000 words of three UTF-16 units each make 210,000 characters, past both 16-bit limits named
  // above.
  const int count = 70000;
  for (int k = 0; k < count; ++k) text += u"\u1200\u1201 ";
  const Words words = SplitWords(text, u" ", -1);
  ASSERT_EQ(words.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(words.back(), u"\u1200\u1201");
}

// NextToken keeps its position in the state, so an empty text continues the earlier one. After the
// last word it keeps returning an empty string.
TEST(SplitWords, TokenizerContinuesItsText) {
  TokenizerState state;
  EXPECT_EQ(NextToken(state, u"a b", u" "), u"a");
  EXPECT_EQ(NextToken(state, u"", u" "), u"b");
  EXPECT_EQ(NextToken(state, u"", u" "), u"");
  EXPECT_EQ(NextToken(state, u"", u" "), u"");
  // A limited split leaves nothing behind for the next one.
  EXPECT_EQ(SplitWords(u"a b c", u" ", 1), Words{u"a"});
  EXPECT_EQ(SplitWords(u"", u" ", -1), Words{});
}

// Empty text yields no dictionary, so the result is nullptr. Space, dot, CR, LF, tab and NUL all
// separate words, and the words are keyed 0, 1, 2 in order.
TEST(FillTextDic, WordsByIndex) {
  clsConvert converter;
  EXPECT_EQ(converter.FillTextDic(u""), nullptr);
  const std::u16string text = u" one.two\r\nthree\tfour" + std::u16string(1, u'\0') + u"five";
  const WordDictionary* words = converter.FillTextDic(text);
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(*words, (WordDictionary{{0, u"one"}, {1, u"two"}, {2, u"three"}, {3, u"four"},
                                     {4, u"five"}}));
  // Indexes already filled keep their words; new ones are added.
  words = converter.FillTextDic(u"a b c d e f");
  EXPECT_EQ(words->at(0), u"one");
  EXPECT_EQ(words->at(5), u"f");
  EXPECT_EQ(words->size(), 6u);
}

// Unlike empty text, text made only of delimiters returns a dictionary, and it holds no entries.
TEST(FillTextDic, DelimitersOnlyGiveAnEmptyDictionary) {
  clsConvert converter;
  const WordDictionary* words = converter.FillTextDic(u" . \r\n");
  ASSERT_NE(words, nullptr);
  EXPECT_TRUE(words->empty());
}

}  // namespace
}  // namespace zk::convsort
