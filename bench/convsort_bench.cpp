// Conversion of eZK2000 text to Unicode and back, and sort keys for many words.
// Bytes processed count the source text as a document holds it: one byte per character of
// eZK2000 text, and for Unicode text the same byte per character (so both directions compare).
#include <benchmark/benchmark.h>
#include <unicode/coll.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "addins/shared/ethiopic_order.h"
#include "base/text.h"
#include "convsort/convsort.h"

namespace {

using zk::convsort::ConvTable;

// Words of 2 to 6 syllables drawn from the table's letters, in eZK2000 and in Unicode, separated
// by spaces, with a full stop now and then.
struct Corpus {
  std::u16string zk2000;
  std::u16string unicode;
  std::vector<std::u16string> words;
};

Corpus MakeCorpus(std::size_t zk2000_chars) {
  std::vector<int> rows;
  for (int row = 1; row <= 284; ++row) {
    if (ConvTable(row)[zk::convsort::eZK2000] != u"..") rows.push_back(row);
  }
  std::mt19937 random(2009);
  std::uniform_int_distribution<std::size_t> pick(0, rows.size() - 1);
  std::uniform_int_distribution<int> length(2, 6);
  Corpus corpus;
  int word_count = 0;
  while (corpus.zk2000.size() < zk2000_chars) {
    std::u16string word;
    for (int k = length(random); k > 0; --k) {
      const zk::convsort::ConvRow& cells = ConvTable(rows[pick(random)]);
      corpus.zk2000 += cells[zk::convsort::eZK2000];
      corpus.unicode += cells[zk::convsort::eZKUnicode];
      word += cells[zk::convsort::eZKUnicode];
    }
    corpus.words.push_back(word);
    const bool full_stop = ++word_count % 12 == 0;
    corpus.zk2000 += full_stop ? zk::convsort::ConvTable(313)[zk::convsort::eZK2000] + u" " : u" ";
    corpus.unicode += full_stop ? u"\u1362 " : u" ";
  }
  return corpus;
}

// Converts the corpus (of state.range(0) eZK2000 characters) from one encoding to the other.
void Convert(benchmark::State& state, zk::convsort::eConvertType from, zk::convsort::eConvertType to) {
  const Corpus corpus = MakeCorpus(static_cast<std::size_t>(state.range(0)));
  const std::u16string& text = from == zk::convsort::eZK2000 ? corpus.zk2000 : corpus.unicode;
  zk::convsort::clsConvert converter;
  converter.FillDic(from, to);
  for (auto _ : state) benchmark::DoNotOptimize(converter.ConvertValue(text, from));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  state.SetComplexityN(static_cast<int64_t>(text.size()));
}

void BM_ZK2000ToUnicode(benchmark::State& state) { Convert(state, zk::convsort::eZK2000, zk::convsort::eZKUnicode); }
void BM_UnicodeToZK2000(benchmark::State& state) { Convert(state, zk::convsort::eZKUnicode, zk::convsort::eZK2000); }
BENCHMARK(BM_ZK2000ToUnicode)->RangeMultiplier(2)->Range(1 << 20, 1 << 23)->Complexity(
    benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnicodeToZK2000)->RangeMultiplier(2)->Range(1 << 20, 1 << 23)->Complexity(
    benchmark::oN)->Unit(benchmark::kMillisecond);

// What a plain table loop does with the same table and gives the same text, as the measure of
// what the converter's reading costs: eZK2000 text by its Windows-1252 bytes, a pair's
// item from a table of 256 x 256, tried first, else the character's from a table of every character;
// Unicode text by one table of every character.  Items are written as blocks of four.
struct TableLoop {
  struct Item {
    std::uint64_t chars = 0;
    std::uint32_t length = 0;
    bool found = false;
  };
  std::vector<std::uint8_t> byte_of = std::vector<std::uint8_t>(0x10000, 0);  // 0: no byte of a key
  std::vector<Item> pairs = std::vector<Item>(256 * 256);
  std::vector<Item> by_char;  // by every character, the unmatched ones holding themselves

  static Item Make(const std::u16string& item) {
    Item e{0, static_cast<std::uint32_t>(item.size()), true};
    for (std::size_t k = 0; k < item.size() && k < 4; ++k) e.chars |= std::uint64_t{item[k]} << (16 * k);
    return e;
  }
  explicit TableLoop(const zk::convsort::ConvDictionary& dictionary) {
    std::uint8_t next = 1;
    auto code = [&](char16_t c) {
      if (byte_of[c] == 0 && next != 0) byte_of[c] = next++;
      return byte_of[c];
    };
    by_char.resize(0x10000);
    for (std::size_t c = 0; c < by_char.size(); ++c) by_char[c] = Make(std::u16string(1, static_cast<char16_t>(c)));
    for (const auto& [key, item] : dictionary) {
      if (key.size() == 1) by_char[key[0]] = Make(item);
      if (key.size() == 2) pairs[code(key[0]) * 256 + code(key[1])] = Make(item);
    }
  }
  // As ConvertValue: the text without its blanks, then a space.
  std::u16string ByPairs(std::u16string_view text) const {
    text = zk::TrimSpaces(text);
    std::u16string out(text.size() * 3 + 8, u'\0');
    char16_t* w = out.data();
    const char16_t* p = text.data();
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
      const Item& pair = pairs[byte_of[p[i]] * 256 + (i + 1 < n ? byte_of[p[i + 1]] : 0)];
      if (pair.found) {
        std::memcpy(w, &pair.chars, 8);
        w += pair.length;
        i += 2;
        continue;
      }
      const Item& e = by_char[p[i]];
      std::memcpy(w, &e.chars, 8);
      w += e.length;
      ++i;
    }
    *w++ = u' ';
    out.resize(static_cast<std::size_t>(w - out.data()));
    return out;
  }
  std::u16string ByCharacter(std::u16string_view text) const {
    text = zk::TrimSpaces(text);
    std::u16string out(text.size() * 3 + 8, u'\0');
    char16_t* w = out.data();
    for (const char16_t c : text) {
      const Item& e = by_char[c];
      std::memcpy(w, &e.chars, 8);
      w += e.length;
    }
    *w++ = u' ';
    out.resize(static_cast<std::size_t>(w - out.data()));
    return out;
  }
};

void ConvertByTableLoop(benchmark::State& state, zk::convsort::eConvertType from, zk::convsort::eConvertType to) {
  const Corpus corpus = MakeCorpus(static_cast<std::size_t>(state.range(0)));
  const std::u16string& text = from == zk::convsort::eZK2000 ? corpus.zk2000 : corpus.unicode;
  zk::convsort::clsConvert converter;
  const TableLoop loop(converter.FillDic(from, to));
  const bool pairs = from == zk::convsort::eZK2000;
  if ((pairs ? loop.ByPairs(text) : loop.ByCharacter(text)) != converter.ConvertValue(text, from)) {
    state.SkipWithError("the table loop's text differs");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(pairs ? loop.ByPairs(text) : loop.ByCharacter(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK_CAPTURE(ConvertByTableLoop, ZK2000ToUnicode, zk::convsort::eZK2000, zk::convsort::eZKUnicode)
    ->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertByTableLoop, UnicodeToZK2000, zk::convsort::eZKUnicode, zk::convsort::eZK2000)
    ->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// The same conversions by ICU's rule-based Transliterator, its rules made from the same table
// (the longest key first, as the converter reads them), for comparison.
std::unique_ptr<icu::Transliterator> TableTransliterator(zk::convsort::eConvertType from,
                                                         zk::convsort::eConvertType to) {
  zk::convsort::clsConvert converter;
  const zk::convsort::ConvDictionary& dictionary = converter.FillDic(from, to);
  std::vector<std::pair<std::u16string, std::u16string>> rules(dictionary.begin(), dictionary.end());
  std::stable_sort(rules.begin(), rules.end(), [](const auto& a, const auto& b) {
    return a.first.size() != b.first.size() ? a.first.size() > b.first.size() : a.first < b.first;
  });
  auto escaped = [](const std::u16string& text) {
    std::string out;
    char unit[8];
    for (char16_t c : text) {
      std::snprintf(unit, sizeof unit, "\\u%04X", static_cast<unsigned>(c));
      out += unit;
    }
    return out;
  };
  std::string text;
  for (const auto& [key, item] : rules) text += escaped(key) + " > " + (item.empty() ? "''" : escaped(item)) + ";\n";
  UParseError where;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createFromRules(
      "zk-table", icu::UnicodeString::fromUTF8(text), UTRANS_FORWARD, where, status));
  if (U_FAILURE(status)) t.reset();
  return t;
}

void ConvertByIcu(benchmark::State& state, zk::convsort::eConvertType from, zk::convsort::eConvertType to) {
  const Corpus corpus = MakeCorpus(static_cast<std::size_t>(state.range(0)));
  const std::u16string& text = from == zk::convsort::eZK2000 ? corpus.zk2000 : corpus.unicode;
  const auto transliterator = TableTransliterator(from, to);
  if (!transliterator) {
    state.SkipWithError("ICU refused the rules");
    return;
  }
  // A replacement of another length moves the rest of ICU's string: it is given pieces of
  // about 256 characters, each ending after a space (no key holds one inside), and the pieces
  // are joined.
  for (auto _ : state) {
    icu::UnicodeString out;
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t space = text.find(u' ', std::min(text.size(), start + 256));
      const std::size_t end = space == std::u16string::npos ? text.size() : space + 1;
      icu::UnicodeString piece(text.data() + start, static_cast<int32_t>(end - start));
      transliterator->transliterate(piece);
      out += piece;
      start = end;
    }
    benchmark::DoNotOptimize(out.getBuffer());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_ZK2000ToUnicodeIcu(benchmark::State& state) {
  ConvertByIcu(state, zk::convsort::eZK2000, zk::convsort::eZKUnicode);
}
void BM_UnicodeToZK2000Icu(benchmark::State& state) {
  ConvertByIcu(state, zk::convsort::eZKUnicode, zk::convsort::eZK2000);
}
BENCHMARK(BM_ZK2000ToUnicodeIcu)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnicodeToZK2000Icu)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// Sort keys for 100,000 words, as a sort run builds them (one builder for the run).
void BM_SortKeys100000Words(benchmark::State& state) {
  Corpus corpus = MakeCorpus(1 << 20);
  corpus.words.resize(100000, u"\u1230\u120B\u121D");
  const bool tigrigna = state.range(0) != 0;
  for (auto _ : state) {
    zk::convsort::CZanvikSort sorter;
    for (const std::u16string& word : corpus.words) {
      benchmark::DoNotOptimize(sorter.GetSortValue(word, zk::convsort::kSortSourceUnicode, tigrigna));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(corpus.words.size()));
}
BENCHMARK(BM_SortKeys100000Words)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A sort of state.range(0) words as the add-ins sort: a key for each word, then the Ethiopic
// order of the keys.
const std::vector<std::u16string>& ManyWords(std::size_t count) {
  static std::vector<std::u16string> words;
  if (words.size() < count) {
    std::size_t chars = 8 * count;
    do {
      words = MakeCorpus(chars).words;
      chars *= 2;
    } while (words.size() < count);
  }
  return words;
}

// The sort keys of the words in one block, as the add-ins build them for a sort run.
zk::addins_shared::SortKeyBlock KeyBlock(const std::vector<std::u16string>& words) {
  zk::convsort::CZanvikSort sorter;
  zk::addins_shared::SortKeyBlock keys;
  keys.ends.reserve(words.size());
  std::size_t text_chars = 0;
  for (const std::u16string& word : words) text_chars += word.size();
  keys.chars.reserve(zk::convsort::CZanvikSort::SortValuesRoom(text_chars));
  for (const std::u16string& word : words) {
    sorter.AppendSortValue(word, zk::convsort::kSortSourceUnicode, false, keys.chars);
    keys.EndKey();
  }
  return keys;
}

// The sort keys of the words in compact form, as the add-ins build them for a sort run.
zk::addins_shared::CompactSortKeys CompactKeys(const std::vector<std::u16string>& words) {
  zk::convsort::CZanvikSort sorter;
  const auto digits = sorter.CompactSortDigits(zk::convsort::kSortSourceUnicode, false);
  zk::addins_shared::CompactSortKeys keys(digits.count, digits.first_letter, digits.last_letter, words.size());
  std::u16string key;
  for (const std::u16string& word : words) {
    key.clear();
    sorter.AppendCompactSortValue(word, zk::convsort::kSortSourceUnicode, false, key);
    keys.Add(key);
  }
  return keys;
}

void BM_SortWords(benchmark::State& state) {
  std::vector<std::u16string> words = ManyWords(static_cast<std::size_t>(state.range(0)));
  words.resize(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(zk::addins_shared::EthiopicOrder(words, CompactKeys(words), false));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortWords)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same with the whole keys in one block.
void BM_SortWordsKeyBlock(benchmark::State& state) {
  std::vector<std::u16string> words = ManyWords(static_cast<std::size_t>(state.range(0)));
  words.resize(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    const zk::addins_shared::SortKeyBlock keys = KeyBlock(words);
    benchmark::DoNotOptimize(zk::addins_shared::EthiopicOrder(words, keys, false));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortWordsKeyBlock)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same with a string of its own for each key.
void BM_SortWordsStringKeys(benchmark::State& state) {
  std::vector<std::u16string> words = ManyWords(static_cast<std::size_t>(state.range(0)));
  words.resize(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    zk::convsort::CZanvikSort sorter;
    std::vector<std::u16string> keys(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
      keys[i] = sorter.GetSortValue(words[i], zk::convsort::kSortSourceUnicode, false);
    }
    benchmark::DoNotOptimize(zk::addins_shared::EthiopicOrder(words, keys, false));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortWordsStringKeys)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same words by ICU's Amharic collation: a sort key for each, then a stable sort of the keys.
void BM_SortWordsIcu(benchmark::State& state) {
  std::vector<std::u16string> words = ManyWords(static_cast<std::size_t>(state.range(0)));
  words.resize(static_cast<std::size_t>(state.range(0)));
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale("am"), status));
  if (U_FAILURE(status)) {
    state.SkipWithError("no ICU collator");
    return;
  }
  for (auto _ : state) {
    std::vector<std::string> keys(words.size());
    uint8_t buffer[512];
    for (std::size_t i = 0; i < words.size(); ++i) {
      const icu::UnicodeString text(words[i].data(), static_cast<int32_t>(words[i].size()));
      const int32_t length = collator->getSortKey(text, buffer, sizeof buffer);
      keys[i].assign(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(std::min<int32_t>(length, sizeof buffer)));
    }
    std::vector<std::size_t> order(words.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    benchmark::DoNotOptimize(order.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortWordsIcu)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);


// The two halves of BM_SortWordsKeyBlock: the keys into one block, and the order of a block's keys.
void BM_SortKeysIntoBlock(benchmark::State& state) {
  std::vector<std::u16string> words = ManyWords(static_cast<std::size_t>(state.range(0)));
  words.resize(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(KeyBlock(words).chars.data());
}
BENCHMARK(BM_SortKeysIntoBlock)->Arg(1000000)->Unit(benchmark::kMillisecond);
void BM_OrderOfKeyBlock(benchmark::State& state) {
  std::vector<std::u16string> words = ManyWords(static_cast<std::size_t>(state.range(0)));
  words.resize(static_cast<std::size_t>(state.range(0)));
  const zk::addins_shared::SortKeyBlock keys = KeyBlock(words);
  for (auto _ : state) {
    benchmark::DoNotOptimize(zk::addins_shared::EthiopicOrder(words, keys, false));
  }
}
BENCHMARK(BM_OrderOfKeyBlock)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The first half of BM_SortWords: the compact keys (the order uses them up, so it is the rest).
void BM_CompactSortKeys(benchmark::State& state) {
  std::vector<std::u16string> words = ManyWords(static_cast<std::size_t>(state.range(0)));
  words.resize(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(CompactKeys(words).size());
}
BENCHMARK(BM_CompactSortKeys)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
