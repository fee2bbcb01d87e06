// The story's text, kept in shared blocks: after any sequence of edits it reads as a plain
// string edited the same way reads, and a copy taken before the edits still reads as the text
// was then.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/error.h"
#include "office/word_story.h"

namespace zk::office {
namespace {

std::u16string RandomText(std::mt19937& rng, size_t n) {
  std::u16string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char16_t>(u'a' + rng() % 5));
  return s;
}

// A plain string edited as a story is.
std::u16string Edited(const std::u16string& plain, const std::vector<Story::Edit>& edits) {
  std::u16string next;
  size_t from = 0;
  for (const auto& e : edits) {
    next.append(plain, from, e.start - from).append(e.text);
    from = e.end;
  }
  return next.append(plain, from);
}

void ExpectReads(const Story& s, const std::u16string& plain, int round) {
  ASSERT_EQ(s.size(), plain.size()) << "round " << round;
  ASSERT_EQ(s.str(), plain) << "round " << round;
  // Position by position, forwards and from the end (the block found last is tried first).
  for (size_t i = 0; i < plain.size(); i += 7) ASSERT_EQ(s[i], plain[i]) << "round " << round << " at " << i;
  for (size_t i = plain.size(); i-- > 0;) ASSERT_EQ(s[i], plain[i]) << "round " << round << " at " << i;
}

TEST(Story, EditsAnywhereReadAsAPlainStringEditedAlike) {
  std::mt19937 rng(1996);
  // Long enough that the blocks' starts are kept in several steps.
  std::u16string plain = RandomText(rng, 150 * Story::kBlock + 17);
  Story story(plain);
  ExpectReads(story, plain, -1);
  for (int round = 0; round < 300; ++round) {
    // A few edits in order: removals, insertions (also at the very end), replacements that
    // grow a block past its size, and ones that span several blocks.
    std::vector<Story::Edit> edits;
    std::vector<std::u16string> texts;
    const int count = 1 + static_cast<int>(rng() % 6);
    size_t at = 0;
    texts.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count && at <= plain.size(); ++k) {
      const size_t start = at + rng() % (plain.size() - at + 1) / 2;
      const size_t span = rng() % 4 == 0 ? rng() % (3 * Story::kBlock) : rng() % 8;
      const size_t end = std::min(plain.size(), start + span);
      texts.push_back(RandomText(rng, rng() % 3 == 0 ? rng() % (2 * Story::kBlock) : rng() % 6));
      edits.push_back({start, end, texts.back()});
      at = end + (rng() % 2);
    }
    std::u16string next = Edited(plain, edits);
    const Story before = story;
    const std::u16string plainBefore = plain;
    story.Replace(edits);
    plain = std::move(next);
    ExpectReads(story, plain, round);
    ExpectReads(before, plainBefore, round);
    if (plain.empty()) {
      plain = RandomText(rng, 100);
      story = Story(plain);
    }
  }
}

TEST(Story, AppendedAPieceAtATimeReadsAsAppendedWhole) {
  // As a reader makes it: a block at a time, then what is left.
  std::mt19937 rng(11);
  const std::u16string plain = RandomText(rng, 300 * Story::kBlock + 99);
  Story story;
  for (size_t at = 0; at < plain.size(); at += Story::kBlock) story.Append(std::u16string_view(plain).substr(at, Story::kBlock));
  ExpectReads(story, plain, 0);
  story.Replace({{plain.size() - 5, plain.size(), u"end"}});
  ExpectReads(story, plain.substr(0, plain.size() - 5) + u"end", 1);
}

TEST(Story, EditsAcrossEveryBlockEdgeAtOnce) {
  // Each edit takes a character from each side of a block's edge and puts one back: the
  // blocks keep their count and every start after the first edge moves.
  std::mt19937 rng(3);
  std::u16string plain = RandomText(rng, 200 * Story::kBlock);
  Story story(plain);
  for (int round = 0; round < 3; ++round) {
    std::vector<Story::Edit> edits;
    std::u16string next;
    size_t from = 0;
    for (size_t edge = Story::kBlock; edge + 1 < plain.size(); edge += Story::kBlock - 2 * static_cast<size_t>(round)) {
      edits.push_back({edge - 1, edge + 1, u"z"});
      next.append(plain, from, edge - 1 - from).append(u"z");
      from = edge + 1;
    }
    next.append(plain, from);
    story.Replace(edits);
    plain = std::move(next);
    ExpectReads(story, plain, round);
  }
}

TEST(Story, FindsAndComparesAcrossBlocks) {
  std::mt19937 rng(7);
  const std::u16string plain = RandomText(rng, 4 * Story::kBlock);
  const Story story(plain);
  // A stretch of a block's edge, found from before it.
  const std::u16string across = plain.substr(Story::kBlock - 3, 9);
  EXPECT_EQ(story.find(across, 0), plain.find(across, 0));
  EXPECT_EQ(story.find(std::u16string(u"zz")), Story::npos);
  EXPECT_EQ(story.find(u'z'), Story::npos);
  EXPECT_EQ(story.find(plain[plain.size() - 7], 10, 20), plain.substr(10, 10).find(plain[plain.size() - 7]) == std::u16string::npos
                                                  ? Story::npos
                                                  : 10 + plain.substr(10, 10).find(plain[plain.size() - 7]));
  // A character found from anywhere, to anywhere, also where it stands alone at a block's end.
  for (size_t from = 0; from < plain.size(); from += 97) {
    for (size_t len : {size_t{0}, size_t{1}, size_t{7}, size_t{9}, size_t{40}, plain.size()}) {
      const size_t to = std::min(plain.size(), from + len);
      for (char16_t c : {u'a', u'e', u'z'}) {
        const size_t at = std::u16string_view(plain).substr(from, to - from).find(c);
        ASSERT_EQ(story.find(c, from, to), at == std::u16string_view::npos ? Story::npos : from + at) << from << " " << len;
      }
    }
  }
  EXPECT_EQ(story.substr(Story::kBlock - 5, 10), plain.substr(Story::kBlock - 5, 10));
  EXPECT_EQ(story.substr(plain.size()), u"");
  EXPECT_THROW((void)story.substr(plain.size() + 1), ZkError);
  EXPECT_TRUE(story == plain);
  EXPECT_FALSE(story == plain.substr(1));
  // Edits that do not fit the text are refused and change nothing.
  Story s(u"abc");
  EXPECT_THROW(s.Replace({{2, 4, u"x"}}), ZkError);
  EXPECT_THROW(s.Replace({{2, 3, u"x"}, {1, 1, u"y"}}), ZkError);
  EXPECT_EQ(s.str(), u"abc");
  // An empty story grows from nothing.
  Story empty;
  empty.Replace({{0, 0, u"new"}});
  EXPECT_EQ(empty.str(), u"new");
}

}  // namespace
}  // namespace zk::office

namespace zk::office {
namespace {

// A story that no copy shares is edited in place, a block at a time: it reads as a plain string
// edited alike, and the copies taken now and then (which share its blocks) read as the text
// was when each was taken.
TEST(Story, EditsWithAndWithoutCopiesLeaveEachCopyAsItWas) {
  std::mt19937 rng(77);
  std::u16string plain = RandomText(rng, 40 * Story::kBlock);
  Story story(plain);
  std::vector<std::pair<Story, std::u16string>> copies;
  for (int round = 0; round < 600; ++round) {
    // Short edits in order, several in a block or at its ends, some growing or shrinking it
    // past its limits.
    std::vector<Story::Edit> edits;
    std::vector<std::u16string> texts;
    texts.reserve(8);
    for (size_t at = rng() % 64; at <= plain.size() && edits.size() < 8; at += rng() % (Story::kBlock / 2)) {
      const size_t end = std::min(plain.size(), at + (rng() % 5 == 0 ? rng() % Story::kBlock : rng() % 6));
      texts.push_back(RandomText(rng, rng() % 5 == 0 ? rng() % Story::kBlock : rng() % 6));
      edits.push_back({at, end, texts.back()});
      at = end;
    }
    std::u16string next = Edited(plain, edits);
    if (rng() % 10 == 0) copies.push_back({story, plain});
    if (copies.size() > 4) copies.erase(copies.begin());
    story.Replace(edits);
    plain = std::move(next);
    ExpectReads(story, plain, round);
    for (const auto& [copy, text] : copies) ExpectReads(copy, text, round);
    if (plain.size() < Story::kBlock) {
      plain = RandomText(rng, 20 * Story::kBlock);
      story = Story(plain);
    }
  }
}

}  // namespace
}  // namespace zk::office
