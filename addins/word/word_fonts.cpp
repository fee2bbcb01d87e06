/*
 * Reads three tab-separated data files once, on first use, into tables of font families, name
 * rules and dialog items, and answers font questions from them. Load checks each file as it reads
 * it: exactly one family row for each encoding from 0 to 12, rules of the two known kinds, and
 * items that repeat no text, encoding or stored number of another. An item must name an encoding
 * that has an applied font, so the families file has to be read before the items file. The public
 * functions all read the same static tables; if loading throws, the next call tries again.
 */
#include "addins/word/word_fonts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>

#include "addins/word/data.h"
#include "base/text.h"

namespace zk::word_addin {

namespace {

constexpr int32_t kEncodings = 13;

struct Family {
  std::vector<std::u16string> recognised, searched, family;
  std::u16string applied;
};

enum class RuleKind { ContainsAnyCase, StartsWith };
struct NameRule {
  RuleKind kind;
  std::u16string text;  // upper case for ContainsAnyCase
  int32_t encoding;
};

struct FontTables {
  std::array<Family, kEncodings> families;
  std::vector<NameRule> rules;
  std::vector<EncodingItem> items;
};

// The whole field must parse as a decimal in [lo, hi]. An empty field, trailing characters as in
// "3x", or an out-of-range value fail the record; with hi 12, "12" passes and "13" fails.
int32_t Number(const TsvRecord& r, std::size_t field, int32_t lo, int32_t hi) {
  const std::string_view f = r.Field(field);
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
  if (f.empty() || ec != std::errc() || end != f.data() + f.size() || v < lo || v > hi) {
    r.Fail("not a number from " + std::to_string(lo) + " to " + std::to_string(hi) + ": \"" + std::string(f) + "\"");
  }
  return v;
}

// Splits only on " | " (space, bar, space). "Arial | Nyala" gives two names, while "Arial |Nyala"
// stays one name with a bar in it. An empty field gives no names, and an empty piece or one with
// spaces at its ends fails the record.
std::vector<std::u16string> List(const TsvRecord& r, std::size_t field) {
  std::vector<std::u16string> out;
  std::string_view f = r.Field(field);
  if (f.empty()) return out;
  while (true) {
    const std::size_t bar = f.find(" | ");
    const std::string_view name = f.substr(0, bar);
    if (name.empty() || name.front() == ' ' || name.back() == ' ') r.Fail("a font name with spaces around it");
    out.push_back(FromUtf8(name));
    if (bar == std::string_view::npos) break;
    f.remove_prefix(bar + 3);
  }
  return out;
}

// Only ASCII a to z are raised, by subtracting 32; every other character is kept as it is.
std::u16string Upper(std::u16string_view s) {
  std::u16string out(s);
  for (auto& c : out) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  }
  return out;
}

FontTables Load() {
  FontTables t;
  std::array<bool, kEncodings> seen{};
  const char* file = "font-families.tsv";
  for (const auto& r : ReadTsv(WordDataFile(file), file, {"value", "encoding", "recognised", "searched", "applied", "family"})) {
    const int32_t v = Number(r, 0, 0, kEncodings - 1);
    // Repeats are caught here and gaps after the loop, so each encoding ends with exactly one row.
    if (seen[static_cast<std::size_t>(v)]) r.Fail("a second row for encoding " + std::to_string(v));
    seen[static_cast<std::size_t>(v)] = true;
    Family& f = t.families[static_cast<std::size_t>(v)];
    f.recognised = List(r, 2);
    f.searched = List(r, 3);
    f.applied = FromUtf8(r.Field(4));
    f.family = List(r, 5);
    // An empty applied font is allowed; a non-empty one must also be in the searched list.
    if (!f.applied.empty() && std::find(f.searched.begin(), f.searched.end(), f.applied) == f.searched.end()) {
      r.Fail("the applied font is not among the searched ones");
    }
  }
  if (std::find(seen.begin(), seen.end(), false) != seen.end()) {
    throw DataFileError(file, 0, "an encoding from 0 to 12 has no row");
  }
  file = "font-name-rules.tsv";
  for (const auto& r : ReadTsv(WordDataFile(file), file, {"rule", "text", "encoding"})) {
    // Taken as starts-with unless the first field says contains-any-case. The contains text is
    // raised to upper case now, so lookups compare it with Upper of the name.
    NameRule rule{RuleKind::StartsWith, FromUtf8(r.Field(1)), Number(r, 2, 0, kEncodings - 1)};
    if (r.Field(0) == "contains-any-case") {
      rule.kind = RuleKind::ContainsAnyCase;
      rule.text = Upper(rule.text);
    } else if (r.Field(0) != "starts-with") {
      r.Fail("unknown rule \"" + std::string(r.Field(0)) + "\"");
    }
    if (rule.text.empty()) r.Fail("a rule without text");
    t.rules.push_back(std::move(rule));
  }
  file = "encoding-list.tsv";
  for (const auto& r : ReadTsv(WordDataFile(file), file, {"text", "encoding", "stored"})) {
    EncodingItem item{FromUtf8(r.Field(0)), Number(r, 1, 0, kEncodings - 1), Number(r, 2, 0, 999)};
    // Each new item is compared with every earlier one on all three keys.
    for (const auto& other : t.items) {
      if (other.text == item.text || other.encoding == item.encoding || other.stored == item.stored) {
        r.Fail("an item that repeats the text, encoding or number of another");
      }
    }
    // Uses the families loaded above; an encoding whose applied font is empty cannot be offered.
    if (t.families[static_cast<std::size_t>(item.encoding)].applied.empty()) r.Fail("an encoding without a font");
    t.items.push_back(std::move(item));
  }
  return t;
}

const FontTables& Tables() {
  static const FontTables tables = Load();
  return tables;
}

const Family* FamilyOf(int32_t encoding) {
  if (encoding < 0 || encoding >= kEncodings) return nullptr;
  return &Tables().families[static_cast<std::size_t>(encoding)];
}

}  // namespace

// Rules are tried in file order, and the first match wins before any recognised name is looked at.
// Contains rules test the trimmed, upper-cased name, but starts-with rules test the untrimmed
// name. So " Abc" misses a starts-with rule "Ab" and can still match later as a trimmed recognised
// name.
int32_t EncodingFromFontName(std::u16string_view fontName) {
  const std::u16string_view trimmed = TrimSpaces(fontName);
  const FontTables& t = Tables();
  for (const auto& rule : t.rules) {
    if (rule.kind == RuleKind::ContainsAnyCase) {
      if (Upper(trimmed).find(rule.text) != std::u16string::npos) return rule.encoding;
    } else if (fontName.substr(0, rule.text.size()) == rule.text) {
      return rule.encoding;
    }
  }
  // Encodings are searched from 0 up, so a name recognised under two encodings gives the lower
  // one.
  for (int32_t e = 0; e < kEncodings; ++e) {
    const auto& names = t.families[static_cast<std::size_t>(e)].recognised;
    if (std::find(names.begin(), names.end(), trimmed) != names.end()) return e;
  }
  return kUnknownEncoding;
}

std::u16string DefaultFontName(int32_t encoding) {
  const Family* f = FamilyOf(encoding);
  return f ? f->applied : std::u16string();
}

std::vector<std::u16string> SearchedFonts(int32_t encoding, std::u16string_view detectedFont) {
  const Family* f = FamilyOf(encoding);
  if (!f) return {};
  std::vector<std::u16string> out = f->searched;
  // Only encoding 12 adds the selection's font, appended after the listed ones.
  if (encoding == 12 && !detectedFont.empty() && std::find(out.begin(), out.end(), detectedFont) == out.end()) {
    out.emplace_back(detectedFont);
  }
  return out;
}

bool FontMatchesEncoding(std::u16string_view fontName, int32_t encoding) {
  const Family* f = FamilyOf(encoding);
  if (!f) return false;
  const std::u16string_view trimmed = TrimSpaces(fontName);
  // The compare is exact and case-sensitive after trimming.
  return std::find(f->family.begin(), f->family.end(), trimmed) != f->family.end();
}

bool IsSingleByteText(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 256; });
}

const std::vector<EncodingItem>& EncodingItems() { return Tables().items; }

}  // namespace zk::word_addin
