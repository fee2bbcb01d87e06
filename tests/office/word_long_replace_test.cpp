// A Replace All of thousands of hits is made in slices: the elements Word keeps at the edge of
// what it replaces, and the ranges, end up where one edit of all the hits leaves them, also
// across the slices' edges.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "office/word_document.h"
#include "office/word_find.h"
#include "office/word_range.h"

namespace zk::office {
namespace {

// Zero-width elements as numbered lists: handle h stands for lists[h].
struct ElementLists : DocumentFile {
  std::vector<std::vector<int>> lists;
  int32_t JoinAnchors(int32_t a, int32_t b) override {
    std::vector<int> joined = lists.at(static_cast<size_t>(a));
    const std::vector<int>& second = lists.at(static_cast<size_t>(b));
    joined.insert(joined.end(), second.begin(), second.end());
    lists.push_back(std::move(joined));
    return static_cast<int32_t>(lists.size()) - 1;
  }
};

struct Fixture {
  std::unique_ptr<Document> d = std::make_unique<Document>();
  ElementLists* file = nullptr;

  // `text` (ending with a paragraph mark) in one font, element list i before the character at
  // elementAt[i].
  Fixture(const std::u16string& text, const std::vector<int32_t>& elementAt) {
    auto f = std::make_unique<ElementLists>();
    file = f.get();
    CharFormat plain;
    plain.font.name = plain.base.name = u"Nyala";
    plain.source = 0;
    CharFormat mark = plain;
    mark.mark = Mark::BodyPara;
    mark.source = 1;
    std::vector<FormatRun> runs;
    for (int32_t p = 0; p < static_cast<int32_t>(text.size()); ++p) {
      CharFormat c = p + 1 == static_cast<int32_t>(text.size()) ? mark : plain;
      for (size_t i = 0; i < elementAt.size(); ++i) {
        if (elementAt[i] == p) {
          f->lists.push_back({static_cast<int>(i)});
          c.anchors = static_cast<int32_t>(f->lists.size()) - 1;
        }
      }
      const uint32_t id = d->Intern(c);
      if (runs.empty() || runs.back().id != id) runs.push_back({p, id});
    }
    d->Load(Story(text), runs, std::move(f), "");
  }

  std::vector<int> ElementsAt(int32_t p) const {
    const int32_t a = d->FormatAt(p).anchors;
    return a < 0 ? std::vector<int>{} : file->lists.at(static_cast<size_t>(a));
  }

  void ReplaceAll(const std::u16string& find, const std::u16string& with) {
    WordRange all = d->Content();
    Find& f = all.Find();
    ASSERT_TRUE(f.Execute({.FindText = find, .MatchCase = true, .MatchWholeWord = false, .ReplaceWith = with,
                           .Replace = wdReplaceAll}));
  }
};

constexpr int32_t kHits = 9000;  // a few slices' worth

TEST(LongReplaceAll, RemovedNeighboursCarryTheirElementsToTheCharacterAfterThem) {
  // Every hit ends where the next starts: the elements of all go, in order, to the q.
  Fixture x(u"p" + std::u16string(kHits, u'a') + u"q\r", {11, 4097, 4200, 8999, kHits});
  x.ReplaceAll(u"a", u"");
  EXPECT_EQ(x.d->Text().str(), u"pq\r");
  EXPECT_EQ(x.ElementsAt(1), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(LongReplaceAll, EachHitsElementsGoBeforeItsNewTextAndRangesFollow) {
  std::u16string text = u"p";
  for (int32_t i = 0; i < kHits; ++i) text += u"a ";
  text += u"\r";
  // Hit i is at 1 + 2i, and its new text at 1 + 3i.
  const std::vector<int32_t> hits = {0, 4095, 4096, 4097, 8191, 8999};
  std::vector<int32_t> at;
  for (int32_t h : hits) at.push_back(1 + 2 * h);
  Fixture x(text, at);
  WordRange around = x.d->MakeRange(1 + 2 * 4096, 2 + 2 * 4096);  // the hit on a slice's edge
  WordRange after = x.d->MakeRange(2 + 2 * 8999, 2 + 2 * 8999);   // the space after the last
  x.ReplaceAll(u"a", u"bb");
  for (size_t i = 0; i < hits.size(); ++i) {
    const int32_t now = 1 + 3 * hits[i];
    EXPECT_EQ(x.d->Text().substr(static_cast<size_t>(now), 3), u"bb ") << hits[i];
    EXPECT_EQ(x.ElementsAt(now), (std::vector<int>{static_cast<int>(i)})) << hits[i];
    EXPECT_TRUE(x.ElementsAt(now + 1).empty()) << hits[i];
  }
  EXPECT_EQ(around.Start(), 1 + 3 * 4096);
  EXPECT_EQ(around.End(), 3 + 3 * 4096);
  EXPECT_EQ(after.Start(), 3 + 3 * 8999);
  EXPECT_EQ(x.d->Length(), 1 + 3 * kHits + 1);
}

}  // namespace
}  // namespace zk::office
