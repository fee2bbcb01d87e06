// The Word stand-in's behaviour that the add-ins rely on: live ranges, words, find and
// replace, sort, and the table structure.
#include <gtest/gtest.h>

#include "office/word.h"
#include "base/error.h"
#include "base/text.h"

namespace zk::office {
namespace {

// The same numbers in every run: next(n) draws one below n.
struct Draw {
  uint32_t seed;
  uint32_t operator()(uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  }
};

// A new document holding the text before its last (empty) paragraph.
std::unique_ptr<Document> Doc(std::u16string_view paragraphs) {
  auto d = std::make_unique<Document>();
  d->MakeRange(0, 0).Text(std::u16string(paragraphs));
  return d;
}

TEST(WordRanges, FollowEditsMadeThroughOtherRanges) {
  auto d = Doc(u"alpha beta gamma");
  WordRange beta = d->MakeRange(6, 10);
  WordRange gamma = d->MakeRange(11, 16);
  WordRange point = d->MakeRange(11, 11);
  WordRange cover = d->MakeRange(0, 16);
  d->MakeRange(0, 5).Text(u"A");  // shorter text before
  EXPECT_EQ(beta.Text(), u"beta");
  EXPECT_EQ(gamma.Text(), u"gamma");
  d->MakeRange(2, 6).Text(u"BETA!");  // the range's own text replaced
  EXPECT_EQ(beta.Start(), 2);
  EXPECT_EQ(beta.Text(), u"BETA!");
  EXPECT_EQ(gamma.Text(), u"gamma");
  EXPECT_EQ(cover.Text(), u"A BETA! gamma");
  // Text inserted at a collapsed range goes before it; at a range's end, outside it.
  d->MakeRange(point.Start(), point.Start()).Text(u"x");
  EXPECT_EQ(point.Start(), 9);
  EXPECT_EQ(beta.Text(), u"BETA!");
  WordRange r = d->MakeRange(2, 7);
  r.Text(u"b");
  EXPECT_EQ(r.Text(), u"b");  // the edited range covers its new text
  EXPECT_EQ(d->Text(), u"A b xgamma\r");
}

TEST(WordRanges, SelectionTextLeavesTheNewTextSelected) {
  auto d = Doc(u"one two three");
  auto& sel = d->Selection();
  sel.SetRange(4, 7);
  sel.Text(u"2222");
  EXPECT_EQ(sel.Start(), 4);
  EXPECT_EQ(sel.End(), 8);
  EXPECT_EQ(sel.Text(), u"2222");
  EXPECT_EQ(sel.Type(), wdSelectionNormal);
  sel.SetRange(3, 3);
  EXPECT_EQ(sel.Type(), wdSelectionIP);
}

TEST(WordRanges, WordsCarryTheirTrailingSpaces) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string> words;
  } cases[] = {
      {u"ሰላም  ዓለም. end", {u"ሰላም  ", u"ዓለም", u". ", u"end", u"\r"}},
      {u"a,b", {u"a", u",", u"b", u"\r"}},
      {u"  lead", {u"  ", u"lead", u"\r"}},
      {u"tab\there", {u"tab", u"\t", u"here", u"\r"}},
  };
  for (const auto& c : cases) {
    auto d = Doc(c.text);
    std::vector<std::u16string> got;
    for (const auto& w : d->Content().Words()) got.push_back(w.Text());
    EXPECT_EQ(got, c.words) << ToUtf8(c.text);
  }
  auto d = Doc(u"first second third");
  d->Selection().SetRange(8, 9);  // inside "second"
  EXPECT_EQ(d->Selection().Word(1).Text(), u"second ");
  EXPECT_THROW(d->Selection().Word(2), ZkError);
}

TEST(WordFind, WholeWordCaseAndFont) {
  auto d = Doc(u"Cat cat category cat.");
  d->MakeRange(4, 7).Font().Name(u"ZK2000 Main");
  struct Case {
    bool matchCase, wholeWord;
    std::optional<std::u16string> font;
    int32_t count;
  } cases[] = {
      {false, false, {}, 4}, {true, false, {}, 3}, {false, true, {}, 3},
      {true, true, {}, 2},   {false, true, u"ZK2000 Main", 1}, {false, false, u"Arial", 0},
  };
  for (const auto& c : cases) {
    int32_t count = 0;
    WordRange r = d->MakeRange(0, 0);
    auto& f = r.Find();
    f.ClearFormatting();
    if (c.font) f.FontName(*c.font);
    while (f.Execute({.FindText = u"cat", .MatchCase = c.matchCase, .MatchWholeWord = c.wholeWord, .Forward = true,
                      .Wrap = wdFindStop})) {
      ++count;
      EXPECT_EQ(FoldCase(r.Text()[0]), u'c');
      ASSERT_LT(count, 10);
    }
    EXPECT_EQ(count, c.count) << c.matchCase << c.wholeWord;
  }
}

TEST(WordFind, FoundTextIsSelectedAndTheNextSearchStartsBehindIt) {
  auto d = Doc(u"x ab ab ab");
  auto& sel = d->Selection();
  sel.SetRange(0, 0);
  auto& f = sel.Find();
  f.Text = u"ab";
  f.Wrap = wdFindStop;
  std::vector<int32_t> starts;
  while (f.Execute()) starts.push_back(sel.Start());
  EXPECT_EQ(starts, (std::vector<int32_t>{2, 5, 8}));
  EXPECT_EQ(sel.Start(), 8);  // a miss leaves the selection where it was
  f.Forward = false;
  ASSERT_TRUE(f.Execute());
  EXPECT_EQ(sel.Start(), 5);
  f.Forward = true;
  f.Wrap = wdFindContinue;
  sel.SetRange(8, 10);
  ASSERT_TRUE(f.Execute());
  EXPECT_EQ(sel.Start(), 2);
}

TEST(WordFind, EscapesAreLiteral) {
  auto d = Doc(u"a^b a^b");
  WordRange r = d->Content();
  ASSERT_TRUE(r.Find().Execute({.FindText = u"a^^b", .ReplaceWith = u"x^^y", .Replace = wdReplaceAll}));
  EXPECT_EQ(d->Text(), u"x^y x^y\r");
  auto d2 = Doc(u"one\rtwo");
  d2->Content().Find().Execute({.FindText = u"^p", .ReplaceWith = u" ", .Replace = wdReplaceAll});
  EXPECT_EQ(d2->Text(), u"one two\r");  // the story's last mark stays
}

// ^& in the replacement stands for each match's own text, as found (its case kept); ^^& is a
// caret and an ampersand.
TEST(WordReplace, TheFoundTextInTheReplacement) {
  auto d = Doc(u"ab AB aB");
  ASSERT_TRUE(d->Content().Find().Execute({.FindText = u"ab", .ReplaceWith = u"[^&]^^&", .Replace = wdReplaceAll}));
  EXPECT_EQ(d->Text(), u"[ab]^& [AB]^& [aB]^&\r");
  WordRange from = d->MakeRange(0, 0);
  ASSERT_TRUE(from.Find().Execute({.FindText = u"ab", .MatchCase = true, .ReplaceWith = u"^&^&", .Replace = wdReplaceOne}));
  EXPECT_EQ(d->Text(), u"[abab]^& [AB]^& [aB]^&\r");
}

TEST(WordReplace, OneAndAll) {
  auto d = Doc(u"ab ab ab");
  auto& sel = d->Selection();
  sel.SetRange(0, 0);
  ASSERT_TRUE(sel.Find().Execute({.FindText = u"ab", .ReplaceWith = u"XYZ", .Replace = wdReplaceOne}));
  EXPECT_EQ(d->Text(), u"XYZ ab ab\r");
  EXPECT_EQ(sel.Text(), u"XYZ");  // the replacement is selected
  // Replace all within a range, which keeps its place.
  WordRange r = d->MakeRange(4, 9);
  ASSERT_TRUE(r.Find().Execute({.FindText = u"ab", .ReplaceWith = u"c", .Replace = wdReplaceAll}));
  EXPECT_EQ(d->Text(), u"XYZ c c\r");
  EXPECT_EQ(r.Text(), u"c c");
  EXPECT_FALSE(r.Find().Execute({.FindText = u"zz", .ReplaceWith = u"c", .Replace = wdReplaceAll}));
  EXPECT_FALSE(r.Find().Found);
}

TEST(WordReplace, RestrictedToAFontAndRefonted) {
  auto d = Doc(u"sel sel sel");
  d->MakeRange(4, 8).Font().Name(u"ZK2000 Main");
  WordRange all = d->Content();
  auto& f = all.Find();
  f.ClearFormatting();
  f.FontName(u"ZK2000 Main");
  f.Replacement.FontName(u"Zanvik Unicode");
  ASSERT_TRUE(f.Execute({.FindText = u"sel", .MatchCase = true, .MatchWholeWord = true, .ReplaceWith = u"ሰል",
                         .Replace = wdReplaceAll}));
  EXPECT_EQ(d->Text(), u"sel ሰል sel\r");
  EXPECT_EQ(d->MakeRange(4, 6).Font().Name(), u"Zanvik Unicode");
  EXPECT_EQ(d->MakeRange(0, 3).Font().Name(), u"Times New Roman");
}

TEST(WordSort, ParagraphsStableAscendingAndDescending) {
  struct Case {
    int32_t order;
    bool caseSensitive;
    std::u16string expect;
  } cases[] = {
      {wdSortOrderAscending, false, u"a1\rA2\rb\rc\r"},
      {wdSortOrderDescending, false, u"c\rb\rA2\ra1\r"},
      {wdSortOrderAscending, true, u"A2\ra1\rb\rc\r"},
  };
  for (const auto& c : cases) {
    auto d = Doc(u"c\ra1\rb\rA2\r");
    WordRange r = d->MakeRange(0, d->Length() - 1);
    SortArgs a;
    a.SortOrder = c.order;
    a.CaseSensitive = c.caseSensitive;
    r.Sort(a);
    std::u16string got = d->Text().str();
    got.pop_back();  // the final empty paragraph
    EXPECT_EQ(got, c.expect);
  }
  // Equal keys keep their order in both directions.
  for (int32_t order : {wdSortOrderAscending, wdSortOrderDescending}) {
    auto d = Doc(u"b\rA\ra\rB\r");
    SortArgs a;
    a.SortOrder = order;
    d->MakeRange(0, d->Length() - 1).Sort(a);
    EXPECT_EQ(d->Text(), order == wdSortOrderAscending ? u"A\ra\rb\rB\r\r" : u"b\rB\rA\ra\r\r");
  }
}

TEST(WordSort, ParagraphsMoveWithTheirFormatting) {
  auto d = Doc(u"b\ra\r");
  d->MakeRange(0, 1).Font().Bold(true);
  d->MakeRange(0, 4).Sort(SortArgs{});
  EXPECT_EQ(d->Text(), u"a\rb\r\r");
  EXPECT_EQ(d->MakeRange(2, 3).Font().Bold(), -1);
  EXPECT_EQ(d->MakeRange(0, 1).Font().Bold(), 0);
}

}  // namespace
}  // namespace zk::office

namespace zk::office {
namespace {

// An undo record takes back every edit made inside it, formatting and ranges included.
TEST(WordUndo, ACustomRecordIsUndoneAsOne) {
  auto d = Doc(u"alpha beta gamma");
  EXPECT_FALSE(d->Undo());
  WordRange beta = d->MakeRange(6, 10);
  d->Selection().SetRange(0, 5);
  const std::u16string text = d->Text().str();
  const uint32_t bold = d->FormatIdAt(0);
  d->StartCustomRecord(u"Convert Text");
  d->StartCustomRecord(u"inner");  // nested: part of the outer one
  d->MakeRange(0, 5).Text(u"A");
  d->EndCustomRecord();
  beta.Font().Bold(true);
  WordRange all = d->Content();
  all.Find().Execute({.FindText = u"a", .ReplaceWith = u"xyz", .Replace = wdReplaceAll});
  EXPECT_TRUE(d->IsRecordingCustomRecord());
  d->EndCustomRecord();
  EXPECT_FALSE(d->IsRecordingCustomRecord());
  EXPECT_NE(d->Text(), text);
  EXPECT_TRUE(d->Undo());
  EXPECT_EQ(d->Text(), text);
  EXPECT_EQ(d->FormatIdAt(7), bold);
  EXPECT_EQ(beta.Text(), u"beta");
  EXPECT_EQ(d->Selection().Text(), u"alpha");
  EXPECT_FALSE(d->Undo());  // one entry only
  // A record in which nothing changed undoes nothing.
  d->StartCustomRecord(u"nothing");
  EXPECT_TRUE(d->Undo());
  EXPECT_EQ(d->Text(), text);
}

}  // namespace
}  // namespace zk::office

namespace zk::office {
namespace {

// Find skips the parts of the text that cannot hold a match; after any number of replacements
// it finds exactly what a scan of the text position by position finds.
TEST(WordFind, FindsWhatAScanFindsAfterManyReplacements) {
  Draw next{12345u};
  const std::u16string alphabet = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
  const uint32_t letters = static_cast<uint32_t>(alphabet.size()) - 1;
  auto random = [&](size_t lo, size_t hi, bool spaces) {
    std::u16string s;
    for (size_t n = lo + next(static_cast<uint32_t>(hi - lo + 1)); n > 0; --n) s.push_back(alphabet[next(spaces ? letters + 1 : letters)]);
    return s;
  };
  // A pattern: mostly a piece of the text as it is now (replaced text included).
  auto piece = [&](const std::u16string& t) {
    if (next(4) == 0 || t.size() < 8) return random(1, 4, false);
    const size_t at = next(static_cast<uint32_t>(t.size() - 5)), len = 1 + next(4);
    std::u16string s = t.substr(at, len);
    for (auto& c : s) {
      if (c == u'\r' || c == u' ') c = u'a';
    }
    return s;
  };
  std::u16string start;
  for (int i = 0; i < 200; ++i) start += random(1, 30, true) + (i % 9 == 8 ? u"\r" : u"");
  auto d = Doc(start);
  for (int round = 0; round < 300; ++round) {
    const bool wholeWord = next(2), matchCase = next(2);
    // Some text changes its font; every other find looks in one font only.
    const int32_t a = static_cast<int32_t>(next(static_cast<uint32_t>(d->Length())));
    d->MakeRange(a, a + static_cast<int32_t>(next(300))).Font().Name(next(2) ? u"F1" : u"F2");
    const std::optional<std::u16string> font = next(2) ? std::optional<std::u16string>(u"F1") : std::nullopt;
    // Scan: the matches, none overlapping, forward from the start.
    const std::u16string t = d->Text().str();
    const std::u16string pattern = piece(t);
    std::vector<int32_t> expected;
    for (size_t p = 0; p + pattern.size() <= t.size();) {
      bool match = true;
      for (size_t k = 0; k < pattern.size() && match; ++k) {
        match = matchCase ? t[p + k] == pattern[k] : FoldCase(t[p + k]) == FoldCase(pattern[k]);
      }
      if (match && wholeWord) {
        match = (p == 0 || !IsWordChar(t[p - 1])) && (p + pattern.size() >= t.size() || !IsWordChar(t[p + pattern.size()]));
      }
      for (size_t k = 0; k < pattern.size() && match && font; ++k) match = d->FormatAt(static_cast<int32_t>(p + k)).font.name == *font;
      if (match) {
        expected.push_back(static_cast<int32_t>(p));
        p += pattern.size();
      } else {
        ++p;
      }
    }
    std::vector<int32_t> found;
    WordRange r = d->MakeRange(0, 0);
    if (font) r.Find().FontName(*font);
    while (r.Find().Execute({.FindText = pattern, .MatchCase = matchCase, .MatchWholeWord = wholeWord, .Forward = true,
                             .Wrap = wdFindStop})) {
      found.push_back(r.Start());
    }
    ASSERT_EQ(found, expected) << "round " << round;
    // Backward from the end: the same greedy scan from the other side.
    std::vector<int32_t> backExpected, back;
    for (int64_t p = static_cast<int64_t>(t.size()) - static_cast<int64_t>(pattern.size()); p >= 0;) {
      bool match = true;
      for (size_t k = 0; k < pattern.size() && match; ++k) {
        const char16_t c = t[static_cast<size_t>(p) + k];
        match = matchCase ? c == pattern[k] : FoldCase(c) == FoldCase(pattern[k]);
      }
      if (match && wholeWord) {
        const size_t e = static_cast<size_t>(p) + pattern.size();
        match = (p == 0 || !IsWordChar(t[static_cast<size_t>(p) - 1])) && (e >= t.size() || !IsWordChar(t[e]));
      }
      for (size_t k = 0; k < pattern.size() && match && font; ++k) match = d->FormatAt(static_cast<int32_t>(p + k)).font.name == *font;
      if (match) {
        backExpected.push_back(static_cast<int32_t>(p));
        p -= static_cast<int64_t>(pattern.size());
      } else {
        --p;
      }
    }
    WordRange end = d->MakeRange(d->Length(), d->Length());
    if (font) end.Find().FontName(*font);
    while (end.Find().Execute({.FindText = pattern, .MatchCase = matchCase, .MatchWholeWord = wholeWord, .Forward = false,
                               .Wrap = wdFindStop})) {
      back.push_back(end.Start());
    }
    ASSERT_EQ(back, backExpected) << "round " << round;
    // Then a replacement all over the document, which the next round's find must follow; the
    // text becomes what replacing the scan's matches gives, and what is not replaced keeps
    // its formatting.
    const std::u16string what = piece(t), with = random(0, d->Length() > 6000 ? 1 : next(4) ? 3 : 40, true);
    const bool replaceCase = next(2) == 1;
    std::vector<int32_t> hits;
    for (size_t p = 0; p + what.size() <= t.size();) {
      bool match = true;
      for (size_t k = 0; k < what.size() && match; ++k) {
        match = replaceCase ? t[p + k] == what[k] : FoldCase(t[p + k]) == FoldCase(what[k]);
      }
      for (size_t k = 0; k < what.size() && match; ++k) match = t[p + k] != u'\r' || !d->Protected(static_cast<int32_t>(p + k));
      if (match) {
        hits.push_back(static_cast<int32_t>(p));
        p += what.size();
      } else {
        ++p;
      }
    }
    std::u16string replaced;
    std::vector<uint32_t> kept;
    size_t at = 0;
    for (int32_t h : hits) {
      replaced.append(t, at, static_cast<size_t>(h) - at);
      replaced.append(with);
      at = static_cast<size_t>(h) + what.size();
    }
    replaced.append(t, at);
    const int32_t tail = hits.empty() ? 0 : hits.back() + static_cast<int32_t>(what.size());
    for (int32_t p = tail; p < d->Length(); ++p) kept.push_back(d->FormatIdAt(p));
    WordRange all = d->Content();
    all.Find().Execute({.FindText = what, .MatchCase = replaceCase, .ReplaceWith = with, .Replace = wdReplaceAll});
    ASSERT_EQ(d->Text(), replaced) << "round " << round;
    for (size_t k = 0; k < kept.size(); ++k) {
      ASSERT_EQ(d->FormatIdAt(d->Length() - static_cast<int32_t>(kept.size() - k)), kept[k]) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace zk::office

namespace zk::office {
namespace {

// The add-in's word-by-word conversion: every distinct word, longest first, replaced in one
// font only, whole words, case as asked, on a document of paragraphs and tables whose words
// mix letters with characters that are not part of a word, and hold objects.  Each Replace
// All changes exactly what a scan position by position finds, and each find, forward or
// backward from anywhere, stops where the scan does.
TEST(WordFind, WordByWordReplacementsFindWhatAScanFinds) {
  Draw next{777u};
  // Letters of both cases, digits, characters that are not part of a word, an object.
  const std::u16string alphabet = u"abcAB1{*;&<$\u00a4\u00bd\u00fe\u201a\u1200\u1208\x01";
  auto word = [&] {
    std::u16string w;
    for (size_t n = 1 + next(6); n > 0; --n) w.push_back(alphabet[next(static_cast<uint32_t>(alphabet.size()) - (next(8) ? 1 : 0))]);
    return w;
  };
  std::vector<std::u16string> vocabulary;
  for (int i = 0; i < 60; ++i) vocabulary.push_back(word());
  for (int round = 0; round < 6; ++round) {
    auto d = std::make_unique<Document>();
    auto format = [&](const char16_t* font, Mark mark) {
      CharFormat c;
      c.font.name = c.base.name = font;
      c.mark = mark;
      return d->Intern(c);
    };
    const uint32_t fonts[] = {format(u"L", Mark::None), format(u"L", Mark::None), format(u"L", Mark::None), format(u"U", Mark::None)};
    const uint32_t body = format(u"L", Mark::BodyPara), cellPara = format(u"L", Mark::CellPara);
    const uint32_t cellEnd = format(u"L", Mark::CellEnd), rowEnd = format(u"L", Mark::RowEnd);
    std::u16string text;
    std::vector<FormatRun> runs;
    auto push = [&](std::u16string_view s, uint32_t id) {
      if (s.empty()) return;
      runs.push_back({static_cast<int32_t>(text.size()), id});
      text.append(s);
    };
    auto words = [&](int count) {
      for (int i = 0; i < count; ++i) {
        // A word in one font, or in two.
        const std::u16string& w = vocabulary[next(static_cast<uint32_t>(vocabulary.size()))];
        const size_t cut = next(3) ? w.size() : next(static_cast<uint32_t>(w.size()));
        push(std::u16string_view(w).substr(0, cut), fonts[next(4)]);
        push(std::u16string_view(w).substr(cut), fonts[next(4)]);
        push(next(5) ? u" " : next(2) ? u"  " : u"\t", fonts[next(4)]);
      }
    };
    for (int block = 0; block < 60; ++block) {
      if (next(4) == 0) {  // a table of one or two rows of one to three cells
        for (uint32_t row = 0, rows = 1 + next(2); row < rows; ++row) {
          for (uint32_t cell = 0, cells = 1 + next(3); cell < cells; ++cell) {
            words(static_cast<int>(next(6)));
            push(u"\r", cellPara);
            push(u"\a", cellEnd);
          }
          push(u"\r", cellPara);
          push(u"\a", rowEnd);
        }
      }
      words(static_cast<int>(1 + next(12)));
      push(u"\r", body);
    }
    d->Load(office::Story(text), runs, nullptr, "");
    std::vector<std::u16string> order(vocabulary);
    std::sort(order.begin(), order.end(), [](const std::u16string& a, const std::u16string& b) {
      return a.size() != b.size() ? a.size() > b.size() : a > b;
    });
    for (const std::u16string& find : order) {
      const bool matchCase = next(4) != 0, wholeWord = next(4) != 0;
      // The new text: mostly in the other font; else in the same font, and then words of the
      // vocabulary, cut or joined, for later finds to meet.
      const bool refont = next(3) != 0;
      std::u16string with = word().substr(0, next(3) ? 3 : 1) + (next(10) ? u"" : std::u16string(300, u'x'));
      if (!refont) {
        with = vocabulary[next(static_cast<uint32_t>(vocabulary.size()))];
        with = next(2) ? with.substr(next(static_cast<uint32_t>(with.size()))) : with + vocabulary[next(static_cast<uint32_t>(vocabulary.size()))];
      }
      const std::u16string t = d->Text().str();
      const int32_t n = d->Length();
      auto matchAt = [&](int32_t p) {
        const auto m = static_cast<int32_t>(find.size());
        if (p < 0 || p + m > n) return false;
        for (int32_t k = 0; k < m; ++k) {
          const char16_t c = t[static_cast<size_t>(p + k)], f = find[static_cast<size_t>(k)];
          if (matchCase ? c != f : FoldCase(c) != FoldCase(f)) return false;
          if (c == kObjectChar || (c == u'\r' && d->Protected(p + k)) || d->FormatAt(p + k).font.name != u"L") return false;
        }
        return !wholeWord || ((p == 0 || !IsWordChar(t[static_cast<size_t>(p) - 1])) &&
                              (p + m == n || !IsWordChar(t[static_cast<size_t>(p + m)])));
      };
      // A find from a random place, forward and backward, stops at the scan's first match.
      for (const bool forward : {true, false}) {
        const auto from = static_cast<int32_t>(next(static_cast<uint32_t>(n)));
        int32_t expected = -1;
        if (forward) {
          for (int32_t p = from; p < n && expected < 0; ++p) expected = matchAt(p) ? p : -1;
        } else {
          for (int32_t p = from - static_cast<int32_t>(find.size()); p >= 0 && expected < 0; --p) expected = matchAt(p) ? p : -1;
        }
        WordRange r = d->MakeRange(from, from);
        r.Find().FontName(u"L");
        const bool found = r.Find().Execute({.FindText = find, .MatchCase = matchCase, .MatchWholeWord = wholeWord,
                                             .Forward = forward, .Wrap = wdFindStop});
        ASSERT_EQ(found ? r.Start() : -1, expected) << "round " << round << (forward ? " forward from " : " backward from ") << from;
      }
      // Replace All over the whole story: the scan's matches, none overlapping, take the
      // new text in the new font; everything else keeps its text and font.
      std::u16string replaced;
      std::vector<std::u16string> fontsAfter;
      for (int32_t p = 0; p < n;) {
        if (matchAt(p)) {
          replaced += with;
          fontsAfter.insert(fontsAfter.end(), with.size(), refont ? u"U" : u"L");
          p += static_cast<int32_t>(find.size());
        } else {
          replaced.push_back(t[static_cast<size_t>(p)]);
          fontsAfter.push_back(d->FormatAt(p).font.name);
          ++p;
        }
      }
      WordRange all = d->Content();
      all.Find().FontName(u"L");
      if (refont) all.Find().Replacement.FontName(u"U");
      all.Find().Execute({.FindText = find, .MatchCase = matchCase, .MatchWholeWord = wholeWord, .Wrap = wdFindStop,
                          .ReplaceWith = with, .Replace = wdReplaceAll});
      ASSERT_EQ(d->Text(), replaced) << "round " << round;
      for (int32_t p = 0; p < d->Length(); ++p) {
        ASSERT_EQ(d->FormatAt(p).font.name, fontsAfter[static_cast<size_t>(p)]) << "round " << round << " at " << p;
      }
    }
  }
}

}  // namespace
}  // namespace zk::office

namespace zk::office {
namespace {

// Whole-word finds whose first characters hold a space or a tab, and replacements that end
// where a word may start or not, with or without a space before the next word: after each
// Replace All, a whole-word find from the start, one match after another, stops where a scan
// of the text does.
TEST(WordFind, WholeWordsAcrossSpacesFindWhatAScanFindsAfterReplacements) {
  Draw next{4242u};
  const std::u16string alphabet = u"abAB  \t*;\u00a4";
  auto random = [&](size_t lo, size_t hi) {
    std::u16string s;
    for (size_t n = lo + next(static_cast<uint32_t>(hi - lo + 1)); n > 0; --n) s.push_back(alphabet[next(static_cast<uint32_t>(alphabet.size()))]);
    return s;
  };
  std::u16string start;
  for (int i = 0; i < 300; ++i) start += random(1, 12) + (i % 20 == 19 ? u"\r" : u" ");
  auto d = Doc(start);
  auto matches = [&](const std::u16string& t, const std::u16string& what, bool wholeWord) {
    std::vector<int32_t> hits;
    for (size_t p = 0; p + what.size() <= t.size();) {
      bool match = t.compare(p, what.size(), what) == 0;
      for (size_t k = 0; k < what.size() && match; ++k) match = t[p + k] != u'\r' || !d->Protected(static_cast<int32_t>(p + k));
      if (match && wholeWord) {
        match = (p == 0 || !IsWordChar(t[p - 1])) && (p + what.size() >= t.size() || !IsWordChar(t[p + what.size()]));
      }
      if (match) {
        hits.push_back(static_cast<int32_t>(p));
        p += what.size();
      } else {
        ++p;
      }
    }
    return hits;
  };
  for (int round = 0; round < 200; ++round) {
    const std::u16string t = d->Text().str();
    // A piece of the text as it is (replaced text included), or a new one.
    auto piece = [&] {
      if (next(4) == 0 || t.size() < 12) return random(1, 5);
      const size_t at = next(static_cast<uint32_t>(t.size() - 6));
      std::u16string s = t.substr(at, 1 + next(5));
      for (auto& c : s) c = c == u'\r' ? u' ' : c;
      return s;
    };
    for (int find = 0; find < 3; ++find) {
      const std::u16string pattern = piece();
      std::vector<int32_t> found;
      WordRange r = d->MakeRange(0, 0);
      while (r.Find().Execute({.FindText = pattern, .MatchCase = true, .MatchWholeWord = true, .Forward = true, .Wrap = wdFindStop})) {
        found.push_back(r.Start());
      }
      ASSERT_EQ(found, matches(t, pattern, true)) << "round " << round << " find " << find;
    }
    const std::u16string what = piece(), with = random(0, 4);
    const bool wholeWord = next(2) == 1;
    std::u16string replaced;
    size_t at = 0;
    for (int32_t h : matches(t, what, wholeWord)) {
      replaced.append(t, at, static_cast<size_t>(h) - at).append(with);
      at = static_cast<size_t>(h) + what.size();
    }
    replaced.append(t, at);
    WordRange all = d->Content();
    all.Find().Execute({.FindText = what, .MatchCase = true, .MatchWholeWord = wholeWord, .Wrap = wdFindStop,
                        .ReplaceWith = with, .Replace = wdReplaceAll});
    ASSERT_EQ(d->Text(), replaced) << "round " << round;
  }
}

}  // namespace
}  // namespace zk::office

namespace zk::office {
namespace {

// Text that a Replace All gives a font the document did not have is found in that font, in
// every block of the search index, by a find forward and backward, whole word or not.
TEST(WordFind, TextInANewFontIsFoundInThatFont) {
  std::u16string text;
  for (int i = 0; i < 400; ++i) text += i % 7 == 3 ? u"old words here " : u"other words here ";
  auto d = Doc(text);
  d->Content().Font().Name(u"A");
  WordRange all = d->Content();
  all.Find().FontName(u"A");
  all.Find().Replacement.FontName(u"B");
  ASSERT_TRUE(all.Find().Execute({.FindText = u"old", .MatchCase = true, .MatchWholeWord = true, .ReplaceWith = u"new",
                                  .Replace = wdReplaceAll}));
  const std::u16string now = d->Text().str();
  int32_t expected = 0;
  for (size_t at = now.find(u"new"); at != std::u16string::npos; at = now.find(u"new", at + 1)) ++expected;
  ASSERT_GT(expected, 50);
  for (const bool wholeWord : {true, false}) {
    for (const bool forward : {true, false}) {
      WordRange r = forward ? d->MakeRange(0, 0) : d->MakeRange(d->Length(), d->Length());
      r.Find().FontName(u"B");
      int32_t found = 0;
      while (r.Find().Execute({.FindText = u"new", .MatchCase = true, .MatchWholeWord = wholeWord, .Forward = forward,
                               .Wrap = wdFindStop})) {
        ASSERT_EQ(r.Font().Name(), u"B");
        ++found;
      }
      EXPECT_EQ(found, expected) << (wholeWord ? "whole word, " : "") << (forward ? "forward" : "backward");
    }
  }
}

}  // namespace
}  // namespace zk::office
