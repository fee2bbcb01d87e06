// Loads the engine's tables from the data files of data/engine.  Every field is checked as it
// is read; a slip throws a DataFileError naming the file and line.  Keys and typing codes are
// read by name (key_names.h; typing-codes.tsv and fixed-codes.tsv name the codes that are not
// a key's own), characters as themselves or as U+XXXX.
#include "engine/engine_tables.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "engine/key_names.h"
#include "engine/typing_codes.h"
#include "platform/keys.h"
#include "base/text.h"

namespace zk::engine {

namespace {

using Columns = std::initializer_list<std::string_view>;

std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text).push_back('"');
  return quoted;
}

// The blank-separated words of a field.
std::vector<std::string_view> Words(std::string_view field) {
  // A blank at the start of what is left adds no word, so doubled, leading or trailing blanks give
  // no empty words: "A  B " gives "A" and "B".
  std::vector<std::string_view> words;
  while (!field.empty()) {
    const std::size_t blank = field.find(' ');
    if (blank != 0) words.push_back(field.substr(0, blank));
    if (blank == std::string_view::npos) break;
    field.remove_prefix(blank + 1);
  }
  return words;
}

// The index of a field's value among the words allowed.
std::size_t Choice(const TsvRecord& r, std::size_t column, std::initializer_list<std::string_view> words) {
  // The index follows the order of `words`. Callers that cast it to an enum depend on that order
  // matching the enum's values.
  const std::string_view field = r.Field(column);
  std::size_t i = 0;
  for (std::string_view w : words) {
    if (w == field) return i;
    ++i;
  }
  std::string allowed;
  for (std::string_view w : words) allowed += (allowed.empty() ? "" : ", ") + Quoted(w);
  // Fail ends the load, so no index follows an unknown word. The message lists every allowed word.
  r.Fail(Quoted(field) + " is none of " + allowed);
}

// Only "no" and "yes" are accepted; any other word fails the row.
bool YesNo(const TsvRecord& r, std::size_t column) { return Choice(r, column, {"no", "yes"}) == 1; }

int32_t Number(const TsvRecord& r, std::size_t column, int32_t lo, int32_t hi) {
  const std::string_view field = r.Field(column);
  int32_t value = 0;
  // Overflow and a well-formed value outside lo..hi both report "out of range". These checks come
  // before the "not a number" check, so an overflowing field gets the range message. A trailing
  // tail ("12x"), a leading "+" or an empty field reports "not a number".
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (ec == std::errc::result_out_of_range || (ec == std::errc() && end == field.data() + field.size() &&
                                               (value < lo || value > hi))) {
    r.Fail(Quoted(field) + " is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
  }
  if (ec != std::errc() || end != field.data() + field.size()) r.Fail(Quoted(field) + " is not a number");
  return value;
}

// A character: itself (one character of the Basic Multilingual Plane) or U+XXXX.
char16_t Character(const TsvRecord& r, std::string_view field) {
  // The U+ form takes exactly four hex digits, for example "U+1200". A shorter "U+12" goes to the
  // literal branch, where its four characters fail.
  if (field.size() == 6 && field.substr(0, 2) == "U+") {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(field.data() + 2, field.data() + 6, value, 16);
    if (ec == std::errc() && end == field.data() + 6) return static_cast<char16_t>(value);
  } else {
    const std::u16string text = FromUtf8(field);
    // A literal must be a single UTF-16 unit above the space. That rules out U+FFFD, surrogate
    // halves (so anything outside the Basic Multilingual Plane), blanks and control characters.
    if (text.size() == 1 && text[0] != u'\uFFFD' && (text[0] < 0xD800 || text[0] > 0xDFFF) && text[0] > u' ') {
      return text[0];
    }
  }
  r.Fail(Quoted(field) + " is not one character");
}

// The Ethiopic block, U+1200 to U+137F.
bool IsEthiopic(char16_t ch) { return ch >= 0x1200 && ch <= 0x137F; }

// A character of the Ethiopic block.
char16_t Ethiopic(const TsvRecord& r, std::size_t column) {
  const char16_t ch = Character(r, r.Field(column));
  if (!IsEthiopic(ch)) r.Fail(Quoted(r.Field(column)) + " is no Ethiopic character");
  return ch;
}

// An Ethiopic character, or "none" (0).
char16_t EthiopicOrNone(const TsvRecord& r, std::size_t column) {
  // 0 stands for "none", and callers test for absence with == 0.
  return r.Field(column) == "none" ? char16_t{0} : Ethiopic(r, column);
}

// A form column of a consonant row: "rule" (kByRule), with `noneAllowed` "none" (kNoForm), or
// the character.
char16_t Form(const TsvRecord& r, std::size_t column, bool noneAllowed) {
  // kByRule and kNoForm are the markers for "rule" and "none", stored in place of a character.
  if (r.Field(column) == "rule") return kByRule;
  if (noneAllowed && r.Field(column) == "none") return kNoForm;
  return Ethiopic(r, column);
}

// Rows whose key must be unique within one table.
template <class Key>
class UniqueRows {
 public:
  // Keeps the line of each key's first row. A repeat fails, naming the earlier line. The key type
  // must be ordered, because it is a std::map key.
  void Add(const TsvRecord& r, const Key& key, std::string_view what) {
    const auto [it, added] = lines_.emplace(key, r.line);
    if (!added) r.Fail("duplicate row: " + std::string(what) + " already stands on line " + std::to_string(it->second));
  }

 private:
  std::map<Key, int> lines_;
};

class Loader {
 public:
  explicit Loader(std::span<const EmbeddedFile> files) : files_(files) {}

  // The order of these calls matters. Typing and fixed codes fill named_ and fixed_, which every
  // later Code() lookup consults. Literal keys must exist before any "literal K" action is read.
  // LoadNumerals fills literalRows_, which the syllable, phonetic and Typewriter loaders then
  // merge in.
  EngineTables Load() {
    LoadTypingCodes();
    LoadFixedCodes();
    LoadKeyCoding();
    LoadHookKeys();
    LoadLiteralKeys();
    LoadNumerals();
    LoadSyllableLayouts();
    LoadPhonetic();
    LoadTypewriter();
    // t_ is moved out, so Load gives one result per Loader.
    return std::move(t_);
  }

 private:
  std::vector<TsvRecord> Read(std::string_view name, Columns columns) {
    return ReadTsv(FindDataFile(files_, name), name, columns);
  }

  // --- Typing codes by name.

  void LoadTypingCodes() {
    UniqueRows<int32_t> codes;
    for (const TsvRecord& r : Read("typing-codes.tsv", {"name", "code", "group"})) {
      const std::string_view name = r.Field(0);
      // A name that could also be read as a key combination is refused, because Code() tries names
      // first and would hide the key. "none" and "any" are words of the files.
      if (name.empty() || name == "none" || name == "any" || KeyCombinationByName(name)) {
        r.Fail(Quoted(name) + " cannot name a typing code: it is a key or a word of the files");
      }
      const int32_t code = Number(r, 1, -99999, 99999);
      const std::size_t group = Choice(r, 2, {"backquote", "dead key", "alternate vowel", "Caps Lock",
                                              "labialisation", "backslash", "alternate"});
      // Both the name (through named_) and the code (through codes) must be unique.
      if (!named_.emplace(std::string(name), code).second) r.Fail("duplicate row: " + Quoted(name) + " is named twice");
      codes.Add(r, code, "code " + std::to_string(code));
      // Group index 2 is "alternate vowel", the only group kept. The other groups are only checked
      // to be valid.
      if (group == 2) t_.typewriterAlternateVowelCodes.push_back(code);
    }
  }

  void LoadFixedCodes() {
    UniqueRows<int32_t> codes;
    for (const TsvRecord& r : Read("fixed-codes.tsv", {"key", "tested_on", "code"})) {
      const auto key = KeyCombinationByName(r.Field(0));
      if (!key) r.Fail(Quoted(r.Field(0)) + " is no key");
      FixedCode f{};
      // Exactly three modifier shapes are accepted. Shift alone, Alt with another modifier, or no
      // modifier fails the row.
      if (key->shift && key->ctrl && !key->alt) {
        f.mod = Mod::ShiftCtrl;
      } else if (key->ctrl && !key->shift && !key->alt) {
        f.mod = Mod::Ctrl;
      } else if (key->alt && !key->shift && !key->ctrl) {
        f.mod = Mod::Alt;
      } else {
        r.Fail(Quoted(r.Field(0)) + ": fixed codes are for Shift+Ctrl, Ctrl or Alt combinations");
      }
      f.on = Choice(r, 1, {"scan", "key code"}) == 0 ? On::Scan : On::KeyCode;
      // The value to match is the key's scan code or its virtual key code, as tested_on says.
      f.value = f.on == On::Scan ? platform::ScanCodeOf(key->vk) : key->vk;
      if (f.value == 0) r.Fail(Quoted(r.Field(0)) + " has no scan code");
      f.code = Number(r, 2, 1, 99999);
      // fixed_ maps the combination's hook key to its code. Code() then resolves the combination's
      // name to this code ahead of any computed code.
      if (!fixed_.emplace(HookKeyOf(*key), f.code).second) r.Fail("duplicate row: " + Quoted(r.Field(0)) + " twice");
      codes.Add(r, f.code, "code " + std::to_string(f.code));
      t_.fixedCodes.push_back(f);
    }
  }

  // A typing code by name: a name of typing-codes.tsv, a combination of fixed-codes.tsv, a key
  // (its scan code), Shift+key (5300 + scan code) or Ctrl+key (500 + scan code).
  int32_t Code(const TsvRecord& r, std::string_view name) {
    // The lookup order is "none" (0), then a typing-code name, then a fixed combination, then a
    // code computed from the scan code. For example, Shift with a scan code of 30 gives 30 +
    // ShiftKeyOffset.
    if (name == "none") return 0;
    if (const auto it = named_.find(std::string(name)); it != named_.end()) return it->second;
    if (const auto key = KeyCombinationByName(name)) {
      if (const auto it = fixed_.find(HookKeyOf(*key)); it != fixed_.end()) return it->second;
      const int32_t scan = platform::ScanCodeOf(key->vk);
      // Alt combinations and Shift+Ctrl combinations get a code only through fixed-codes.tsv.
      if (scan != 0 && !key->alt && !(key->shift && key->ctrl)) {
        return scan + (key->shift ? ShiftKeyOffset : key->ctrl ? CtrlKeyOffset : 0);
      }
      r.Fail(Quoted(name) + " has no typing code");
    }
    r.Fail(Quoted(name) + " is no key and no typing code of typing-codes.tsv");
  }
  int32_t Code(const TsvRecord& r, std::size_t column) { return Code(r, r.Field(column)); }
  int32_t CodeOrAny(const TsvRecord& r, std::size_t column, int32_t any) {
    // "any" becomes the caller's marker value, which differs from table to table.
    return r.Field(column) == "any" ? any : Code(r, column);
  }

  // A key without modifiers that has a scan code: the scan code.
  int32_t ScanKey(const TsvRecord& r, std::string_view name) {
    // A name KeyByName does not know, or a key whose scan code is 0, fails the row.
    const auto vk = KeyByName(name);
    const int32_t scan = vk ? platform::ScanCodeOf(*vk) : 0;
    if (scan == 0) r.Fail(Quoted(name) + " is no key with a scan code");
    return scan;
  }

  // --- Key coding.

  void LoadKeyCoding() {
    // A table is closed once its "any" row is read. scans holds every key already coded in the
    // table, to catch duplicates.
    struct Table {
      std::vector<CodeRule>* rules;
      bool closed = false;
      std::set<int32_t> scans;
    };
    // There are four tables, keyed by the coder index and the modifier index that Choice yields.
    // operator[] below therefore only ever reaches these four entries.
    std::map<std::pair<std::size_t, std::size_t>, Table> tablesByCoder = {
        {{0, 0}, {&t_.shiftRules, false, {}}}, {{0, 1}, {&t_.plainRules, false, {}}},
        {{1, 0}, {&t_.alpasShiftRules, false, {}}}, {{1, 1}, {&t_.alpasPlainRules, false, {}}}};
    for (const TsvRecord& r : Read("key-coding.tsv", {"coder", "modifier", "keys", "when", "after", "code_after",
                                                      "code", "otherwise"})) {
      Table& table = tablesByCoder[{Choice(r, 0, {"GetCurrentKey", "GetCurrentKeyAlpas"}), Choice(r, 1, {"Shift", "none"})}];
      if (table.closed) r.Fail("a row after the \"any\" row of its table");
      CodeRule rule{};
      // The cast relies on these words being listed in the order of Cond's values.
      rule.cond = static_cast<Cond>(Choice(r, 3, {"always", "Typewriter", "not Agafari or phonetic", "typewriter choice",
                                                  "Power Geez Caps Lock", "Power Geez Caps Lock W"}));
      rule.whenPrev = CodeOrAny(r, 4, kNoPrev);
      rule.then = Code(r, 5);
      // "key" and "Shift+key" make the rule give the scan code itself (plusScan) plus 0 or
      // ShiftKeyOffset. They are allowed only in unconditional rows with no previous-code test.
      if (r.Field(6) == "key" || r.Field(6) == "Shift+key") {
        if (rule.cond != Cond::Always || rule.whenPrev != kNoPrev || rule.then != 0 || r.Field(7) != "none") {
          r.Fail("\"key\" and \"Shift+key\" stand only in rows of \"always\", after \"any\", with the other codes \"none\"");
        }
        rule.plusScan = true;
        rule.orElse = r.Field(6) == "key" ? 0 : ShiftKeyOffset;
      } else {
        rule.orElse = Code(r, 6);
      }
      rule.otherwise = Code(r, 7);
      // A code_after is compared only after a previous code matches, so it needs one.
      if (rule.whenPrev == kNoPrev && rule.then != 0) r.Fail("a code_after without a previous code (after \"any\")");
      if (rule.cond == Cond::Always && rule.otherwise != 0) r.Fail("an \"otherwise\" code for a row of \"always\"");
      // The "any" row covers scan codes 0 to 255 and must be the table's last row.
      if (r.Field(2) == "any") {
        table.closed = true;
        rule.lo = 0;
        rule.hi = 255;
        table.rules->push_back(rule);
        continue;
      }
      std::vector<int32_t> scans;
      for (std::string_view key : Words(r.Field(2))) {
        const int32_t scan = ScanKey(r, key);
        if (!table.scans.insert(scan).second) r.Fail("duplicate row: the key " + Quoted(key) + " is coded twice");
        scans.push_back(scan);
      }
      if (scans.empty()) r.Fail("no keys");
      // Runs of consecutive scan codes become one rule each.
      std::sort(scans.begin(), scans.end());
      // Each run of consecutive scan codes becomes one lo..hi rule: keys with scan codes 16, 17,
      // 18 and 30 give 16..18 and 30..30. Rules keep the order of the rows.
      for (std::size_t i = 0; i < scans.size();) {
        std::size_t j = i;
        while (j + 1 < scans.size() && scans[j + 1] == scans[j] + 1) ++j;
        rule.lo = scans[i];
        rule.hi = scans[j];
        table.rules->push_back(rule);
        i = j + 1;
      }
    }
    for (const auto& [id, table] : tablesByCoder) {
      if (!table.closed) {
        throw DataFileError("key-coding.tsv", 0, std::string(id.first == 0 ? "GetCurrentKey" : "GetCurrentKeyAlpas") +
                                                     (id.second == 0 ? " Shift" : " none") + " has no \"any\" row");
      }
    }
  }

  // --- Hook keys.

  // The hook keys of a field: key combinations, A..Z and 0..9 ranges ("Shift+0..9"), and raw
  // values written in hexadecimal ("0x6F20"); `flags` are added to each.
  std::vector<int32_t> HookKeys(const TsvRecord& r, std::size_t column, int32_t flags) {
    std::vector<int32_t> keys;
    for (std::string_view word : Words(r.Field(column))) {
      // A raw value must be positive hex with nothing after it; the flags are ORed in. A bare "0x"
      // is too short for this branch and is looked up as a key name.
      if (word.size() > 2 && word.substr(0, 2) == "0x") {
        int32_t value = 0;
        const auto [end, ec] = std::from_chars(word.data() + 2, word.data() + word.size(), value, 16);
        if (ec != std::errc() || end != word.data() + word.size() || value <= 0) r.Fail(Quoted(word) + " is no hook key value");
        keys.push_back(value | flags);
        continue;
      }
      // In a range, the left side is a key combination and the right side a bare key name. Both
      // ends must be letters, or both digits, in ascending order. "Shift+0..9" gives ten hook keys
      // with the same modifiers.
      const std::size_t dots = word.find("..");
      const auto key = KeyCombinationByName(word.substr(0, dots));
      if (!key) r.Fail(Quoted(word.substr(0, dots)) + " is no key");
      uint16_t last = key->vk;
      if (dots != std::string_view::npos) {
        const auto to = KeyByName(word.substr(dots + 2));
        const auto group = [](uint16_t vk) { return vk >= 'A' && vk <= 'Z' ? 1 : vk >= '0' && vk <= '9' ? 2 : 0; };
        if (!to || group(key->vk) == 0 || group(*to) != group(key->vk) || *to < key->vk) {
          r.Fail(Quoted(word) + " is no range of letters or digits");
        }
        last = *to;
      }
      // Without a range, last is the key itself and the loop adds one hook key.
      for (uint16_t vk = key->vk; vk <= last; ++vk) {
        KeyCombination k = *key;
        k.vk = vk;
        keys.push_back(HookKeyOf(k) | flags);
      }
    }
    if (keys.empty()) r.Fail("no keys");
    return keys;
  }

  void LoadHookKeys() {
    UniqueRows<int32_t> starting;
    for (const TsvRecord& r : Read("starting-keys.tsv", {"modifiers", "keys"})) {
      int32_t flags = 0;
      if (r.Field(0) != "none") {
        // The modifiers are parsed as the combination "<mods>+A". Subtracting 'A' from its hook
        // key leaves only the part that HookKeyOf adds for the modifiers.
        const auto mods = KeyCombinationByName(std::string(r.Field(0)) + "+A");
        if (!mods) r.Fail(Quoted(r.Field(0)) + " are no modifiers");
        flags = HookKeyOf(*mods) - 'A';
      }
      // A hook key may start typing only once across the whole file.
      for (int32_t key : HookKeys(r, 1, flags)) {
        starting.Add(r, key, "the key " + std::to_string(key));
        t_.startingKeys.push_back(key);
      }
    }
    // This order must match the Choice words below, because the index picks the set. Indices 7 and
    // 8 are the two punctuation sets.
    const std::pair<std::string_view, std::vector<KeyStep>*> sets[] = {
        {"Agafari", &t_.keySetAgafari},       {"Alpas", &t_.keySetAlpas},
        {"Power Geez", &t_.keySetPowerGeez},  {"Typewriter", &t_.keySetTypewriter},
        {"phonetic", &t_.keySetPhonetic},     {"phonetic 4", &t_.keySetPhonetic4},
        {"phonetic 5", &t_.keySetPhonetic5},  {"release punctuation", &t_.releasePunctuation},
        {"trap punctuation", &t_.trapPunctuation}};
    for (const TsvRecord& r : Read("key-sets.tsv", {"set", "step", "keys"})) {
      const std::size_t set = Choice(r, 0, {"Agafari", "Alpas", "Power Geez", "Typewriter", "phonetic", "phonetic 4",
                                            "phonetic 5", "release punctuation", "trap punctuation"});
      std::vector<KeyStep>& steps = *sets[set].second;
      const std::size_t step = Choice(r, 1, {"trap", "release", "apply"});
      // An "apply" row names a punctuation set to run at that point. Only the two punctuation sets
      // can be applied, and they cannot apply each other.
      if (step == 2) {
        const std::size_t other = Choice(r, 2, {"trap punctuation", "release punctuation"});
        if (set >= 7) r.Fail("a punctuation set applies no other set");
        steps.push_back({other == 0 ? KeyOp::TrapPunctuation : KeyOp::ReleasePunctuation, 0});
        continue;
      }
      for (int32_t key : HookKeys(r, 2, 0)) steps.push_back({step == 0 ? KeyOp::Trap : KeyOp::Release, key});
    }
    // Every named set needs at least one step.
    for (const auto& [name, steps] : sets) {
      if (steps->empty()) throw DataFileError("key-sets.tsv", 0, "no steps for the set " + Quoted(name));
    }
  }

  void LoadLiteralKeys() {
    UniqueRows<int32_t> codes;
    for (const TsvRecord& r : Read("literal-keys.tsv", {"code", "typed", "released", "how"})) {
      LiteralKey lit{};
      lit.code = Code(r, 0);
      codes.Add(r, lit.code, Quoted(r.Field(0)));
      const char16_t typed = Character(r, r.Field(1));
      // The typed character must be ASCII punctuation up to 0x7E; Character already refused
      // anything at or below the space.
      if (typed > 0x7E) r.Fail(Quoted(r.Field(1)) + " is no Latin punctuation");
      const std::vector<int32_t> released = HookKeys(r, 2, 0);
      // HookKeys fails on an empty list, so a row releases one or two keys, which is all that
      // lit.released holds.
      if (released.size() > 2) r.Fail("more than two keys released");
      lit.releasedCount = static_cast<int>(released.size());
      std::copy(released.begin(), released.end(), lit.released);
      // A "script" row keeps its character as the text to send. A "keypad +" row keeps no script
      // and must type "+".
      if (Choice(r, 3, {"script", "keypad +"}) == 0) {
        lit.script = std::u16string(1, typed);
      } else if (typed != u'+') {
        r.Fail("the keypad's + key types \"+\"");
      }
      t_.literalKeys.push_back(std::move(lit));
    }
  }

  // --- Actions.

  bool IsLiteralKey(int32_t code) const {
    // This reads t_.literalKeys, so it is valid only after LoadLiteralKeys has run.
    return std::ranges::any_of(t_.literalKeys, [&](const LiteralKey& l) { return l.code == code; });
  }

  // A list of actions: "type X", "paste X", "clip X", "tens", "release Shift|Ctrl|Alt",
  // "%(^)", "literal K", separated by ", "; "nothing" for none.
  void Actions(const TsvRecord& r, std::size_t column, Action (&out)[4]) {
    // Unused slots stay Act::None, which ends the list when it runs. "nothing" leaves all four
    // slots empty.
    std::fill(std::begin(out), std::end(out), Action{Act::None, 0});
    std::string_view field = r.Field(column);
    if (field == "nothing") return;
    std::size_t count = 0;
    while (true) {
      // Actions are split only at a comma followed by a blank. A lone comma stays inside an action
      // and then fails as no action.
      const std::size_t comma = field.find(", ");
      const std::string_view text = field.substr(0, comma);
      // The count is tested before storing, so a fifth action fails the row.
      if (count == std::size(out)) r.Fail("more than " + std::to_string(std::size(out)) + " actions");
      out[count++] = OneAction(r, text);
      if (comma == std::string_view::npos) break;
      field.remove_prefix(comma + 2);
    }
  }

  Action OneAction(const TsvRecord& r, std::string_view text) {
    // "%(^)" and "tens" take no argument and are matched whole.
    if (text == "%(^)") return {Act::Script, 0};
    if (text == "tens") return {Act::Tens, 0};
    const std::size_t blank = text.find(' ');
    const std::string_view verb = text.substr(0, blank);
    const std::string_view arg = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    if (verb == "release") {
      if (arg == "Shift") return {Act::Release, platform::vk::Shift};
      if (arg == "Ctrl") return {Act::Release, platform::vk::Control};
      if (arg == "Alt") return {Act::Release, platform::vk::Menu};
      r.Fail(Quoted(text) + ": only Shift, Ctrl or Alt is released");
    }
    if (verb == "literal") {
      const int32_t code = Code(r, arg);
      if (!IsLiteralKey(code)) r.Fail(Quoted(arg) + " is no literal key of literal-keys.tsv");
      return {Act::Literal, code};
    }
    // type, paste and clip each take one Ethiopic character; an empty or longer argument fails in
    // Character.
    const Act act = verb == "type" ? Act::Char : verb == "paste" ? Act::Paste : verb == "clip" ? Act::Clip : Act::None;
    if (act == Act::None) r.Fail(Quoted(text) + " is no action");
    const char16_t ch = Character(r, arg);
    if (!IsEthiopic(ch)) r.Fail(Quoted(arg) + " is no Ethiopic character");
    return {act, ch};
  }

  // Rows of a key and its actions.
  std::vector<KeyActions> KeyActionRows(std::string_view file) {
    std::vector<KeyActions> rows;
    UniqueRows<int32_t> keys;
    for (const TsvRecord& r : Read(file, {"key", "actions"})) {
      KeyActions row{};
      row.code = Code(r, 0);
      keys.Add(r, row.code, Quoted(r.Field(0)));
      Actions(r, 1, row.actions);
      rows.push_back(row);
    }
    return rows;
  }

  // The shared literal-key rows a layout's own rows do not replace.
  void AddSharedLiteralRows(std::vector<KeyActions>& rows) const {
    // Shared rows are added after the layout's own rows, and only for codes the layout does not
    // define. An own row for a literal key therefore replaces the shared one.
    for (const KeyActions& shared : literalRows_) {
      if (std::ranges::none_of(rows, [&](const KeyActions& own) { return own.code == shared.code; })) {
        rows.push_back(shared);
      }
    }
  }

  void LoadNumerals() {
    // The shared literal rows are read first so that later AddSharedLiteralRows calls find them.
    // The numeral keys are not given the shared rows.
    literalRows_ = KeyActionRows("literal-key-actions.tsv");
    t_.numeralKeys = KeyActionRows("numeral-keys.tsv");
    UniqueRows<int32_t> previous;
    bool closed = false;
    // Rows are looked up by the previous key. The "any" row sets t_.ten, the numeral after any
    // other key, and it must exist and come last.
    for (const TsvRecord& r : Read("tens.tsv", {"previous", "numeral"})) {
      if (closed) r.Fail("a row after the \"any\" row");
      const char16_t numeral = Ethiopic(r, 1);
      if (r.Field(0) == "any") {
        closed = true;
        t_.ten = numeral;
        continue;
      }
      const int32_t code = Code(r, 0);
      previous.Add(r, code, Quoted(r.Field(0)));
      t_.tens.push_back({code, numeral});
    }
    if (!closed) throw DataFileError("tens.tsv", 0, "no \"any\" row: the numeral after any other key");
  }

  // --- Agafari, Alpas, Power Geez.

  std::vector<Consonant> Consonants(std::string_view file, bool sixthOnVowel) {
    std::vector<Consonant> rows;
    UniqueRows<int32_t> keys;
    Columns plain = {"key", "base", "caps_base", "labialised", "labial_base", "labial_form", "wa", "caps_wa"};
    Columns alpas = {"key", "base", "caps_base", "labialised", "labial_base", "labial_form", "wa", "caps_wa",
                     "sixth_on_vowel"};
    for (const TsvRecord& r : Read(file, sixthOnVowel ? alpas : plain)) {
      Consonant c{};
      c.code = Code(r, 0);
      keys.Add(r, c.code, Quoted(r.Field(0)));
      c.base = Ethiopic(r, 1);
      // The Caps Lock base and the labial columns accept "rule" but never "none"; only the two wa
      // columns may be "none".
      c.capsBase = Form(r, 2, false);
      c.labialised = YesNo(r, 3);
      c.labialBase = Form(r, 4, false);
      c.labialForm = Form(r, 5, false);
      c.wa = Form(r, 6, true);
      c.capsWa = Form(r, 7, true);
      // Alpas consonants that type their sixth order for any vowel are also listed by code in a
      // list of their own.
      if (sixthOnVowel && YesNo(r, 8)) t_.alpasSixthOnVowel.push_back(c.code);
      rows.push_back(c);
    }
    return rows;
  }

  int32_t Offset(const TsvRecord& r, std::size_t column) {
    // "none" becomes kNoOffset; otherwise the offset is 0 to 15.
    return r.Field(column) == "none" ? kNoOffset : Number(r, column, 0, 15);
  }

  std::vector<VowelRule> Vowels(std::string_view file, std::string_view keyColumn, bool clears) {
    std::vector<VowelRule> rows;
    UniqueRows<int32_t> keys;
    bool closed = false;
    for (const TsvRecord& r : clears ? Read(file, {keyColumn, "vowel", "offset", "labialised_offset", "clears_pending_labial"})
                                     : Read(file, {keyColumn, "vowel", "offset", "labialised_offset"})) {
      if (closed) r.Fail("a row after the \"any\" row");
      VowelRule v{};
      v.code = CodeOrAny(r, 0, kAnyKey);
      // The "any" row (kAnyKey) must be last; the check at the top of the loop refuses any row
      // after it.
      closed = v.code == kAnyKey;
      keys.Add(r, v.code, Quoted(r.Field(0)));
      v.kind = static_cast<Vowel>(Choice(r, 1, {"plain", "wa", "labial"}));
      v.offset = Offset(r, 2);
      v.labialOffset = Offset(r, 3);
      if (clears && YesNo(r, 4)) {
        // At most one vowel may clear the pending labialisation. For Alpas, LoadSyllableLayouts
        // also requires one.
        if (t_.alpasClearsPendingLabial != 0) r.Fail("a second vowel that clears the pending labialisation");
        t_.alpasClearsPendingLabial = v.code;
      }
      rows.push_back(v);
    }
    return rows;
  }

  void LoadSyllableLayouts() {
    t_.agafariConsonants = Consonants("agafari-consonants.tsv", false);
    t_.agafariDeadKeys = Vowels("agafari-dead-keys.tsv", "previous", false);
    t_.agafariKeys = KeyActionRows("agafari-keys.tsv");
    AddSharedLiteralRows(t_.agafariKeys);
    t_.alpasConsonants = Consonants("alpas-consonants.tsv", true);
    t_.alpasVowels = Vowels("alpas-vowels.tsv", "key", true);
    if (t_.alpasClearsPendingLabial == 0) {
      throw DataFileError("alpas-vowels.tsv", 0, "no vowel clears the pending labialisation");
    }
    t_.alpasKeys = KeyActionRows("alpas-keys.tsv");
    t_.powerGeezConsonants = Consonants("power-geez-consonants.tsv", false);
    t_.powerGeezVowels = Vowels("power-geez-vowels.tsv", "key", false);
    t_.powerGeezKeys = KeyActionRows("power-geez-keys.tsv");
  }

  // --- The phonetic layout.

  // The layouts a row holds in: "4", "5" or "4 5".
  std::pair<bool, bool> Layouts(const TsvRecord& r, std::size_t column) {
    // "4" gives (true, false), "5" gives (false, true), and "4 5" gives both.
    const std::size_t which = Choice(r, column, {"4", "5", "4 5"});
    return {which != 1, which != 0};
  }

  void LoadPhonetic() {
    UniqueRows<int32_t> consonants;
    for (const TsvRecord& r : Read("phonetic-consonants.tsv", {"key", "base", "labialised", "layouts", "alternate",
                                                               "alternate_labialised", "stored_code"})) {
      PhoneticConsonant c{};
      c.scan = ScanKey(r, r.Field(0));
      consonants.Add(r, c.scan, Quoted(r.Field(0)));
      c.base = Ethiopic(r, 1);
      c.labialised = YesNo(r, 2);
      const auto [in4, in5] = Layouts(r, 3);
      // Every consonant key belongs to layout 4; layout4Only is set when it is missing from layout
      // 5.
      if (!in4) r.Fail("a consonant key of layout 5 alone");
      c.layout4Only = !in5;
      c.alternate = EthiopicOrNone(r, 4);
      c.alternateLabialised = YesNo(r, 5);
      c.storedCode = Code(r, 6);
      // "none" gives 0 for both the alternate and the stored code, so the two are present together
      // or absent together.
      if ((c.alternate == 0) != (c.storedCode == 0)) r.Fail("an alternate goes with the code it stores, and only then");
      t_.phoneticConsonants.push_back(c);
    }
    UniqueRows<int32_t> bases;
    for (const TsvRecord& r : Read("phonetic-extra-bases.tsv", {"previous", "base", "labialised", "layouts"})) {
      ExtraBase e{};
      e.code = Code(r, 0);
      bases.Add(r, e.code, Quoted(r.Field(0)));
      e.base = Ethiopic(r, 1);
      e.labialised = YesNo(r, 2);
      const auto [in4, in5] = Layouts(r, 3);
      // Every extra base belongs to layout 5; layout5Only is set when it is missing from layout 4.
      if (!in5) r.Fail("an extra base of layout 4 alone");
      e.layout5Only = !in4;
      t_.phoneticExtraBases.push_back(e);
    }
    UniqueRows<int32_t> vowels;
    for (const TsvRecord& r : Read("phonetic-vowels.tsv", {"key", "offset", "labialised_offset", "families"})) {
      PhoneticVowel v{};
      v.code = Code(r, 0);
      vowels.Add(r, v.code, Quoted(r.Field(0)));
      v.offset = Number(r, 1, 0, 15);
      v.labialisedOffset = Number(r, 2, 0, 15);
      v.labialisedOnly = Choice(r, 3, {"all", "labialised"}) == 1;
      t_.phoneticVowels.push_back(v);
    }
    UniqueRows<std::pair<int32_t, char16_t>> exceptions;
    for (const TsvRecord& r : Read("phonetic-vowel-exceptions.tsv", {"key", "base", "typed"})) {
      VowelException e{};
      e.code = Code(r, 0);
      e.base = Ethiopic(r, 1);
      // A key may have several exceptions, one per base.
      exceptions.Add(r, {e.code, e.base}, Quoted(r.Field(0)) + " after " + Quoted(r.Field(1)));
      e.result = EthiopicOrNone(r, 2);
      t_.phoneticVowelExceptions.push_back(e);
    }
    UniqueRows<std::pair<int32_t, int>> combinations;
    std::map<int32_t, const TsvRecord*> combinationRows;
    const auto combinationRecords = Read("phonetic-combinations.tsv", {"key", "layouts", "actions"});
    for (const TsvRecord& r : combinationRecords) {
      Combination c{};
      c.code = Code(r, 0);
      std::tie(c.inLayout4, c.inLayout5) = Layouts(r, 1);
      for (int layout : {4, 5}) {
        if (layout == 4 ? c.inLayout4 : c.inLayout5) {
          // A code may have one row per layout, so a code can act differently in layouts 4 and 5.
          combinations.Add(r, {c.code, layout}, Quoted(r.Field(0)) + " in layout " + std::to_string(layout));
        }
      }
      Actions(r, 2, c.actions);
      // combinationRows keeps the first row of each code, for the check below. The pointers refer
      // into combinationRecords, which lives until the function returns.
      combinationRows.emplace(c.code, &r);
      t_.phoneticCombinations.push_back(c);
    }
    // The shared literal-key rows, in the layouts no own row names.
    for (const KeyActions& shared : literalRows_) {
      // A shared row goes only into the layouts that no own row of its code covers. An own row in
      // layout 4 alone leaves the shared row in layout 5 alone.
      Combination c{shared.code, true, true, {}};
      for (const Combination& own : t_.phoneticCombinations) {
        if (own.code != shared.code) continue;
        c.inLayout4 = c.inLayout4 && !own.inLayout4;
        c.inLayout5 = c.inLayout5 && !own.inLayout5;
      }
      if (!c.inLayout4 && !c.inLayout5) continue;
      std::copy(std::begin(shared.actions), std::end(shared.actions), c.actions);
      t_.phoneticCombinations.push_back(c);
    }
    // A key of one layout says what it does in the other ("nothing"), so that it never reaches
    // the vowel rule there.
    for (const auto& [code, r] : combinationRows) {
      bool in4 = false, in5 = false;
      for (const Combination& c : t_.phoneticCombinations) {
        if (c.code != code) continue;
        in4 = in4 || c.inLayout4;
        in5 = in5 || c.inLayout5;
      }
      if (!in4 || !in5) r->Fail(Quoted(r->Field(0)) + " has no row for layout " + (in4 ? "5" : "4"));
    }
  }

  // --- The Typewriter.

  TwRule Rule(const TsvRecord& r, std::size_t column) {
    // The cast relies on this word order matching TwRule's values, with index 7 as the
    // alternate-vowel rule.
    return static_cast<TwRule>(Choice(r, column, {"fixed", "C", "C3", "C2", "H", "S", "S0", "alternate vowel"}));
  }

  void LoadTypewriter() {
    UniqueRows<int32_t> keys;
    std::set<int32_t> fixedKeys;
    for (const TsvRecord& r : Read("typewriter-keys.tsv", {"key", "rule", "base", "labialised"})) {
      TypewriterKey k{};
      k.code = Code(r, 0);
      keys.Add(r, k.code, Quoted(r.Field(0)));
      k.rule = Rule(r, 1);
      // The alternate-vowel rule is reached only through steps, never as a key's own rule.
      if (k.rule == TwRule::AltVowel) r.Fail("no key types by the rule \"alternate vowel\" directly");
      k.base = EthiopicOrNone(r, 2);
      // A fixed key must have "none" as its base, and every other rule needs a base.
      if ((k.rule == TwRule::Fixed) != (k.base == 0)) r.Fail("a fixed key has no base, every other key one");
      k.labialised = YesNo(r, 3);
      if (k.rule == TwRule::Fixed) fixedKeys.insert(k.code);
      t_.typewriterKeys.push_back(k);
    }
    UniqueRows<std::pair<int32_t, int32_t>> choices;
    std::set<int32_t> closed;
    for (const TsvRecord& r : Read("typewriter-choices.tsv", {"key", "previous", "typed"})) {
      TypewriterChoice c{};
      c.code = Code(r, 0);
      // Choices may name only fixed keys read above. Each fixed key's "any" row must come last,
      // and every fixed key needs one.
      if (!fixedKeys.count(c.code)) r.Fail(Quoted(r.Field(0)) + " is no fixed key of typewriter-keys.tsv");
      if (closed.count(c.code)) r.Fail("a row after the \"any\" row of " + Quoted(r.Field(0)));
      c.prevkey = CodeOrAny(r, 1, kTypewriterAnyPrev);
      if (c.prevkey == kTypewriterAnyPrev) closed.insert(c.code);
      choices.Add(r, {c.code, c.prevkey}, Quoted(r.Field(0)) + " after " + Quoted(r.Field(1)));
      c.ch = Ethiopic(r, 2);
      t_.typewriterChoices.push_back(c);
    }
    for (int32_t code : fixedKeys) {
      if (!closed.count(code)) {
        throw DataFileError("typewriter-choices.tsv", 0, "the fixed key of code " + std::to_string(code) + " has no \"any\" row");
      }
    }
    UniqueRows<std::pair<int, int32_t>> steps;
    for (const TsvRecord& r : Read("typewriter-steps.tsv", {"rule", "previous", "form", "offset", "labialised_offset",
                                                            "typed"})) {
      TypewriterStep s{};
      s.rule = Rule(r, 0);
      // The "fixed" and "S0" rules take no rows here.
      if (s.rule == TwRule::Fixed || s.rule == TwRule::S0) r.Fail("rules \"fixed\" and \"S0\" have no steps of their own");
      s.prevkey = CodeOrAny(r, 1, kTypewriterAnyPrev);
      // Each rule has at most one step per previous key, counting "any".
      steps.Add(r, {static_cast<int>(s.rule), s.prevkey}, Quoted(r.Field(0)) + " after " + Quoted(r.Field(1)));
      s.form = static_cast<TwForm>(Choice(r, 2, {"offset", "labialised offset", "char", "first alternate",
                                                 "sixth alternate", "backslash", "alternate vowel", "nothing"}));
      s.offset = Number(r, 3, 0, 15);
      s.labialisedOffset = Number(r, 4, 0, 15);
      s.ch = EthiopicOrNone(r, 5);
      // The "char" form must type a character, and every other form must have "none".
      if ((s.form == TwForm::Char) != (s.ch != 0)) r.Fail("a character is typed by the form \"char\", and only by it");
      t_.typewriterSteps.push_back(s);
    }
    UniqueRows<std::tuple<int, int32_t, char16_t>> exceptions;
    for (const TsvRecord& r : Read("typewriter-exceptions.tsv", {"rule", "previous", "base", "typed"})) {
      TypewriterException e{};
      e.rule = Rule(r, 0);
      e.prevkey = Code(r, 1);
      e.base = Ethiopic(r, 2);
      // Exceptions are unique per rule, previous key and base; their typed column may be "none"
      // (0).
      exceptions.Add(r, {static_cast<int>(e.rule), e.prevkey, e.base},
                     Quoted(r.Field(2)) + " under " + Quoted(r.Field(0)) + " after " + Quoted(r.Field(1)));
      e.ch = EthiopicOrNone(r, 3);
      t_.typewriterExceptions.push_back(e);
    }
    // The table index comes from the Choice words "first", "sixth", "backslash", "vowel", so these
    // entries must keep that order.
    std::vector<TypewriterPair>* const pairTables[] = {&t_.typewriterFirstAlternates, &t_.typewriterSixthAlternates,
                                                       &t_.typewriterBackslashForms, &t_.typewriterAlternateBases};
    UniqueRows<std::pair<std::size_t, char16_t>> pairs;
    for (const TsvRecord& r : Read("typewriter-alternates.tsv", {"table", "base", "character"})) {
      const std::size_t table = Choice(r, 0, {"first", "sixth", "backslash", "vowel"});
      const TypewriterPair p{Ethiopic(r, 1), Ethiopic(r, 2)};
      // A base may appear once in each table.
      pairs.Add(r, {table, p.base}, Quoted(r.Field(1)) + " in " + Quoted(r.Field(0)));
      pairTables[table]->push_back(p);
    }
    t_.typewriterCombinations = KeyActionRows("typewriter-combinations.tsv");
    AddSharedLiteralRows(t_.typewriterCombinations);
  }

  std::span<const EmbeddedFile> files_;
  EngineTables t_;
  std::map<std::string, int32_t> named_;  // typing-codes.tsv
  std::map<int32_t, int32_t> fixed_;      // fixed-codes.tsv: hook key of the combination -> code
  std::vector<KeyActions> literalRows_;   // literal-key-actions.tsv
};

}  // namespace

// Each call builds a fresh Loader and a fresh set of tables.
EngineTables LoadEngineTables(std::span<const EmbeddedFile> files) { return Loader(files).Load(); }

// constinit puts nullptr in place at static initialisation. The pointer stays null until
// LoadEmbeddedEngineTables first finishes.
constinit std::atomic<const EngineTables*> loadedEngineTables{nullptr};

const EngineTables& LoadEmbeddedEngineTables() {
  // The function-local static is built once, and its initialisation is thread-safe. If loading
  // throws, it is not initialised and the next call tries again.
  static const EngineTables loaded = LoadEngineTables(EmbeddedEngineFiles());
  // The store is repeated on each call. With release ordering, a reader that loads the pointer
  // with acquire ordering sees the finished tables.
  loadedEngineTables.store(&loaded, std::memory_order_release);
  return loaded;
}

}  // namespace zk::engine
