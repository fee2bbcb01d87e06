/*
 * Parses and checks the legacy-font engine's tab-separated data files into one LegacyTables value,
 * and builds the Steps that its cells stand for. Loader::Load reads the files in a fixed order.
 * TypewriterKeyCoding must run before TypewriterGlyphs, because CodeOf and DeadCode look keys up
 * in the byName_ map that it fills. Each field goes through small helpers (Number, Byte,
 * HookKeyOf, ParseSteps) that report a bad value through the record's Fail. Cells become Steps
 * directly or through the glyph emitters SendGlyph and mod_phonetic::EmitGlyphs, which are also
 * exported. EmbeddedLegacyTables loads the embedded files once and keeps the result.
 */
#include "engine/legacy_tables.h"

#include <array>
#include <charconv>
#include <map>
#include <set>
#include <stdexcept>

#include "engine/engine_tables.h"
#include "base/data_file.h"
#include "platform/keys.h"
#include "base/text.h"

namespace zk::engine {

namespace {

using platform::HookAltFlag;
using platform::HookCtrlFlag;
using platform::HookShiftFlag;

using Record = TsvRecord;

// The typewriter's glyph handlers, one per key; the keys that frmZK.processkeys types itself
// share its name.
constexpr std::string_view kProcessKeys = "frmZK.processkeys";
// A glyph row's routine column must be one of these names. Routine hands back the array's own
// view, so string_views kept from it point at static storage rather than at a record's text.
constexpr std::array<std::string_view, 60> kGlyphRoutines = {
    "frmZK.ta",          "frmZK.tB",          "frmZK.tC",          "frmZK.td",          "frmZK.te",
    "frmZK.tf",          "frmZK.th",          "frmZK.ti",          "frmZK.tj",          "frmZK.tl",
    "frmZK.tM",          "frmZK.tn",          "frmZK.to_",         "frmZK.tP",          "frmZK.tq",
    "frmZK.tR",          "frmZK.tS",          "frmZK.tt",          "frmZK.tu_",         "frmZK.tv_",
    "frmZK.tw",          "frmZK.tx",          "frmZK.ty",          "frmZK.shC",         "frmZK.shd",
    "frmZK.shf",         "frmZK.shg",         "frmZK.shgreater",   "frmZK.shh",         "frmZK.shi",
    "frmZK.shj",         "frmZK.shk",         "frmZK.shl",         "frmZK.shm",         "frmZK.shn",
    "frmZK.shp",         "frmZK.shq",         "frmZK.sht",         "frmZK.shu",         "frmZK.shv",
    "frmZK.shw",         "frmZK.shY",         "frmZK.shz",         "frmZK.shco_semi",   "frmZK.shlessthan",
    "frmZK.shhyphen",    "frmZK.shtilde2",    "frmZK.shLeftSq",    "frmZK.shsLeftSq",   "frmZK.shSLessThan",
    "frmZK.shscolonsemi", "frmZK.shshift0",   "frmZK.shiftOne",    "frmZK.shiftTwo",    "frmZK.shshift3",
    "frmZK.shshift5",    "frmZK.shshift6",    "frmZK.shshift7",    "frmZK.shshift9",    kProcessKeys};

// The phonetic vowel handlers, one per consonant key (VowelAfterBackquote has no row).
constexpr std::array<std::string_view, 35> kVowelRoutines = {
    "mod_phonetic.VowelAfterB",         "mod_phonetic.VowelAfterC",         "mod_phonetic.VowelAfterD",
    "mod_phonetic.VowelAfterF",         "mod_phonetic.VowelAfterG",         "mod_phonetic.VowelAfterH",
    "mod_phonetic.VowelAfterJ",         "mod_phonetic.VowelAfterK",         "mod_phonetic.VowelAfterL",
    "mod_phonetic.VowelAfterM",         "mod_phonetic.VowelAfterN",         "mod_phonetic.VowelAfterP",
    "mod_phonetic.VowelAfterQ",         "mod_phonetic.VowelAfterR",         "mod_phonetic.VowelAfterS",
    "mod_phonetic.VowelAfterT",         "mod_phonetic.VowelAfterV",         "mod_phonetic.VowelAfterW",
    "mod_phonetic.VowelAfterX",         "mod_phonetic.VowelAfterY",         "mod_phonetic.VowelAfterZ",
    "mod_phonetic.VowelAfterCtrlQ",     "mod_phonetic.VowelAfterCtrlP",     "mod_phonetic.VowelAfterCtrlZ",
    "mod_phonetic.VowelAfterCtrlK",     "mod_phonetic.VowelAfterShift6",    "mod_phonetic.VowelAfterSemicolon",
    "mod_phonetic.VowelAfterEquals",    "mod_phonetic.VowelAfterComma",     "mod_phonetic.VowelAfterMinus",
    "mod_phonetic.VowelAfterPeriod",    "mod_phonetic.VowelAfterSlash",     "mod_phonetic.VowelAfterLeftBracket",
    "mod_phonetic.VowelAfterBackslash", "mod_phonetic.VowelAfterRightBracket"};

// The routine a row names: one of `known`; throws naming the file and line otherwise.
template <std::size_t N>
std::string_view Routine(const Record& r, std::string_view name, const std::array<std::string_view, N>& known) {
  // Linear search. It returns `k`, not `name`, so the result outlives the record it was read from.
  for (const std::string_view k : known) {
    if (k == name) return k;
  }
  r.Fail("unknown routine \"" + std::string(name) + "\"");
  return {};
}

// Splits at every separator and keeps empty pieces: "a;;b" gives "a", "", "b", and an empty string
// gives one empty piece. Callers therefore reject doubled separators, because an empty name or
// step fails to parse.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  while (true) {
    const std::size_t p = s.find(sep);
    out.push_back(s.substr(0, p));
    if (p == std::string_view::npos) return out;
    s.remove_prefix(p + 1);
  }
}

// Strips spaces only; tabs and other whitespace stay.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The records of a data file whose header must be `columns`.
std::vector<Record> ReadFrom(std::span<const EmbeddedFile> files, std::string_view file,
                             std::initializer_list<std::string_view> columns) {
  // ReadTsv checks the file's header against `columns`, so a renamed or reordered column fails the
  // load.
  return ReadTsv(FindDataFile(files, file), file, columns);
}

// The whole field must parse in `base`. Trailing text ("12x"), an empty field, a leading '+' or a
// value out of int32 range all fail. A leading '-' is accepted, since from_chars takes it for
// signed types.
int32_t Number(const Record& r, std::string_view s, int base = 10) {
  int32_t v = 0;
  if (s.empty() || s.front() == '+') r.Fail("not a number: \"" + std::string(s) + "\"");
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (ec != std::errc() || p != s.data() + s.size()) r.Fail("not a number: \"" + std::string(s) + "\"");
  return v;
}

// Exactly two characters, read as hex, so "A" and "0A0" fail.
unsigned char Byte(const Record& r, std::string_view s) {
  if (s.size() != 2) r.Fail("not a byte in hex: \"" + std::string(s) + "\"");
  return static_cast<unsigned char>(Number(r, s, 16));
}

struct NamedKey {
  std::string_view name;
  int32_t vk;
};
// Multi-character key names and the virtual-key codes they stand for.
constexpr std::array<NamedKey, 8> kNamedKeys = {{{"Backspace", 8}, {"Enter", 13}, {"Ctrl", 17}, {"Alt", 18},
                                                 {"Space", 32}, {"F9", 120}, {"LCtrl", 162}, {"OEM8", 223}}};

// A key without modifiers; -1 when the name names none.
int32_t VkByName(std::string_view name) {
  // "0x" form: the rest must be entirely hex, from 1 to 0xFFFF; "0xB4" gives 180. A bare "0x" has
  // size 2 and falls through to the named lookup, where it fails.
  if (name.size() > 2 && name.substr(0, 2) == "0x") {
    int32_t v = 0;
    const auto [p, ec] = std::from_chars(name.data() + 2, name.data() + name.size(), v, 16);
    return ec == std::errc() && p == name.data() + name.size() && v > 0 && v <= 0xFFFF ? v : -1;
  }
  // A single character: capital letters and digits are their own codes ('7' gives 55). Anything
  // else goes through platform::KeyForChar and is refused if it needs Shift. A space is refused so
  // that it must be written "Space".
  if (name.size() == 1) {
    const char c = name[0];
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    const auto chord = platform::KeyForChar(static_cast<char16_t>(c));
    return chord && !chord->shift && c != ' ' ? chord->vk : -1;
  }
  for (const auto& k : kNamedKeys) {
    if (k.name == name) return k.vk;
  }
  return -1;
}

// Turns HookKeyByName's std::logic_error into a failure of this record, so the message names the
// file and line.
int32_t HookKeyOf(const Record& r, std::string_view name) {
  try {
    return HookKeyByName(name);
  } catch (const std::logic_error& e) {
    r.Fail(e.what());
  }
}

// Shift states by modifier names, as the hook reports them.
int16_t ShiftStateOf(const Record& r, std::string_view mods) {
  // Bit 1 is Shift, 2 is Ctrl and 4 is Alt, as FlagsOf reads them. Only these spellings and orders
  // are accepted: "Ctrl+Shift" and "Shift+Ctrl+Alt" fail.
  static const std::map<std::string_view, int16_t> kStates = {{"none", 0}, {"Shift", 1},     {"Ctrl", 2},
                                                             {"Shift+Ctrl", 3}, {"Alt", 4}, {"Shift+Alt", 5},
                                                             {"Ctrl+Alt", 6}};
  const auto it = kStates.find(mods);
  if (it == kStates.end()) r.Fail("unknown modifiers \"" + std::string(mods) + "\"");
  return it->second;
}

// Maps a shift state to the hook's modifier flags; state 3 gives HookShiftFlag | HookCtrlFlag.
int32_t FlagsOf(int16_t shiftState) {
  return ((shiftState & 1) ? HookShiftFlag : 0) | ((shiftState & 2) ? HookCtrlFlag : 0) |
         ((shiftState & 4) ? HookAltFlag : 0);
}

// "-" means no steps. Otherwise steps are separated by ';', each trimmed, with a verb before the
// first space and the rest as its argument. "tap; script ab" gives a Tap and then a Script of
// u"ab". A verb given the wrong argument, such as "tap x", or "press" with more than one
// character, fails as an unknown step.
Steps ParseSteps(const Record& r, std::string_view text) {
  Steps out;
  if (text == "-") return out;
  for (std::string_view s : Split(text, ';')) {
    s = Trim(s);
    const std::size_t sp = s.find(' ');
    const std::string_view word = s.substr(0, sp);
    const std::string_view arg = sp == std::string_view::npos ? std::string_view() : s.substr(sp + 1);
    if (word == "tap" && arg.empty()) {
      out.push_back({Op::Tap});
    } else if (word == "sentinel" && arg.empty()) {
      out.push_back({Op::Sentinel});
    } else if (word == "script" && !arg.empty()) {
      // Script and press text is read as Windows-1252 and converted to UTF-16.
      out.push_back({Op::Script, 0, zk::FromCp1252(std::string(arg))});
    } else if (word == "press" && arg.size() == 1) {
      out.push_back({Op::Press, 0, zk::FromCp1252(std::string(arg))});
    } else if (word == "byte") {
      // A byte goes through GlyphScript, so a character the key-script notation reserves is
      // braced.
      out.push_back({Op::Script, 0, GlyphScript(Byte(r, arg))});
    } else if (word == "keypad") {
      // The keypad byte is kept as the step's value, with no text.
      out.push_back({Op::Keypad, Byte(r, arg)});
    } else if (word == "withhold") {
      // "withhold KEY as mkey1": the typewriter records the key as its second withheld key.
      constexpr std::string_view kAsSecond = " as mkey1";
      // The argument must be longer than the suffix, so "withhold  as mkey1" cannot leave an empty
      // key name. "withhold Shift+; as mkey1" withholds "Shift+;" with text u"mkey1".
      const bool second = arg.size() > kAsSecond.size() && arg.ends_with(kAsSecond);
      out.push_back({Op::Withhold, HookKeyOf(r, second ? arg.substr(0, arg.size() - kAsSecond.size()) : arg),
                     second ? u"mkey1" : u""});
    } else if (word == "code" && arg == "0") {
      out.push_back({Op::DropKey});
    } else if (word == "release" && !arg.empty()) {
      for (std::string_view m : Split(arg, ' ')) {
        // Only the three modifiers can be released; "release Shift Ctrl" gives two Release steps,
        // 16 then 17.
        const int32_t vk = m == "Shift" ? 16 : m == "Ctrl" ? 17 : m == "Alt" ? 18 : -1;
        if (vk < 0) r.Fail("cannot release \"" + std::string(m) + "\"");
        out.push_back({Op::Release, vk});
      }
    } else {
      r.Fail("unknown step \"" + std::string(s) + "\"");
    }
  }
  return out;
}

// Leaves out empty text, so no Script step ever carries an empty script.
void AppendScript(Steps& steps, std::u16string text) {
  if (text.empty()) return;
  steps.push_back({Op::Script, 0, std::move(text)});
}

// Builds LegacyTables in t_ from the span of files. byName_ holds the typewriter coding rows by
// key name, for the glyph rows that refer to keys by name.
class Loader {
 public:
  explicit Loader(std::span<const EmbeddedFile> files) : files_(files) {}
  // The order matters: glyph rows resolve key names through byName_, which TypewriterKeyCoding
  // fills.
  LegacyTables Load() {
    HookKeys();
    TypewriterKeyCoding();
    TypewriterEscapes();
    TypewriterGlyphs();
    t_.first = KeyRows("legacy-phonetic-first.tsv", false);
    t_.second = KeyRows("legacy-phonetic-second.tsv", true);
    Vowels();
    // t_ is moved out, so each Loader is used for one Load, as LoadLegacyTables does.
    return std::move(t_);
  }

 private:
  std::vector<Record> Read(std::string_view file, std::initializer_list<std::string_view> columns) const {
    return ReadFrom(files_, file, columns);
  }

  // Each control name selects the list its keys go to. An "added" row appends to the same list as
  // its control, and the punctuation row fills punctuationSet.
  void HookKeys() {
    std::map<std::string_view, std::vector<int32_t>*> lists = {
        {"HookKbd1", &t_.keysHookKbd1}, {"HookKbd1 added", &t_.keysHookKbd1}, {"HookKbd2", &t_.keysHookKbd2},
        {"HookKbd2 added", &t_.keysHookKbd2}, {"HookKbd5", &t_.keysHookKbd5}, {"WinHook1", &t_.keysWinHook1},
        {"HookKbd5 punctuation", &t_.punctuationSet}};
    for (const Record& r : Read("legacy-hook-keys.tsv", {"control", "modifiers", "keys"})) {
      const auto it = lists.find(r.Field(0));
      if (it == lists.end()) r.Fail("unknown control \"" + std::string(r.Field(0)) + "\"");
      // "named" rows spell each key as a full HookKey name with its own modifiers.
      if (r.Field(1) == "named") {
        for (std::string_view k : Split(r.Field(2), ' ')) it->second->push_back(HookKeyOf(r, k));
        continue;
      }
      // Otherwise the modifiers column applies to every key in the row: modifiers "Shift" with key
      // "A" gives 65 + HookShiftFlag.
      const int32_t flags = FlagsOf(ShiftStateOf(r, r.Field(1)));
      for (std::string_view k : Split(r.Field(2), ' ')) {
        const int32_t vk = VkByName(k);
        if (vk < 0) r.Fail("unknown key \"" + std::string(k) + "\"");
        it->second->push_back(vk + flags);
      }
    }
  }

  // Fills plainCoding or shiftCoding, keyed by the key's low byte, and byName_ by the key's name
  // exactly as written, so glyph rows must spell keys the same way.
  void TypewriterKeyCoding() {
    for (const Record& r : Read("legacy-typewriter-coding.tsv", {"key", "code", "after =", "releases Shift"})) {
      const int32_t key = HookKeyOf(r, r.Field(0));
      const bool shift = (key & HookShiftFlag) != 0;
      // Any modifier other than Shift fails, for example "Ctrl+A".
      if ((key & ~HookShiftFlag) > 0xFF) r.Fail("only Shift may come with a key here");
      auto& map = shift ? t_.shiftCoding : t_.plainCoding;
      // code and "after =" are decimal; releasesShift is set only by the word "yes".
      const TypewriterCoding c{static_cast<int16_t>(Number(r, r.Field(1))),
                                       static_cast<int16_t>(Number(r, r.Field(2))), r.Field(3) == "yes"};
      // A key may appear once in each map; the same key with and without Shift is allowed.
      if (!map.emplace(key & 0xFF, c).second) r.Fail("the key is listed twice");
      byName_[std::string(r.Field(0))] = c;
    }
  }

  void TypewriterEscapes() {
    // Kept as a list in file order, each entry pairing a HookKey with its steps; duplicate keys
    // are not checked.
    for (const Record& r : Read("legacy-typewriter-escapes.tsv", {"key", "steps"})) {
      t_.typewriterEscapes.emplace_back(HookKeyOf(r, r.Field(0)), ParseSteps(r, r.Field(1)));
    }
  }

  // The LegacyKeyCode of a key name ("A", "Shift+A", ";").
  int16_t CodeOf(const Record& r, std::string_view name) {
    // A key with a coding row gives that row's code. Otherwise the HookKey itself is used when it
    // fits in a byte, which rules out modifiers: an unlisted "Shift+A" fails.
    if (const auto it = byName_.find(std::string(name)); it != byName_.end()) return it->second.code;
    const int32_t key = HookKeyOf(r, name);
    if (key > 0xFF) r.Fail("no code for \"" + std::string(name) + "\"");
    return static_cast<int16_t>(key);
  }

  // The previous code a dead key leaves ("/", "= Shift+/").
  int16_t DeadCode(const Record& r, std::string_view name) {
    // A "= " prefix selects the named key's afterEquals code, so "= Shift+/" looks up "Shift+/"
    // and returns its afterEquals. Either form needs a coding row for the key.
    const bool afterEquals = name.size() > 2 && name.substr(0, 2) == "= ";
    const auto it = byName_.find(std::string(afterEquals ? name.substr(2) : name));
    if (it == byName_.end()) r.Fail("not a dead key: \"" + std::string(name) + "\"");
    return afterEquals ? it->second.afterEquals : it->second.code;
  }

  void TypewriterGlyphs() {
    // Routine name to the code that first used it. A routine may serve one key only, except
    // kProcessKeys, which many keys share.
    std::map<std::string_view, int16_t> keyOfRoutine;
    for (const Record& r : Read("legacy-typewriter-glyphs.tsv", {"key", "after", "glyphs", "withheld", "routine"})) {
      const int16_t code = CodeOf(r, r.Field(0));
      const std::string_view routine = Routine(r, r.Field(4), kGlyphRoutines);
      if (const auto [it, added] = keyOfRoutine.emplace(routine, code); !added && it->second != code && routine != kProcessKeys) {
        r.Fail("the routine " + std::string(routine) + " is given twice");
      }
      // Several rows of one key (its default and its cells) must all name the same routine.
      if (const auto [it, added] = t_.glyphRoutines.emplace(code, routine); !added && it->second != routine) {
        r.Fail("the key's rows name two routines");
      }
      std::vector<int32_t> keys;
      if (r.Field(3) != "-") {
        for (std::string_view k : Split(r.Field(3), ' ')) keys.push_back(HookKeyOf(r, k));
      }
      Steps steps;
      bool allBytes = true;
      std::vector<unsigned char> bytes;
      std::u16string script;
      // Each space-separated token that is two hex digits is a glyph byte; any other token is
      // Windows-1252 text. Both kinds are added to `script` in order. A two-letter token such as
      // "ab" is therefore always read as a byte.
      if (r.Field(2) != "nothing") {
        for (std::string_view g : Split(r.Field(2), ' ')) {
          const bool hex = g.size() == 2 && std::isxdigit(static_cast<unsigned char>(g[0])) &&
                           std::isxdigit(static_cast<unsigned char>(g[1]));
          if (hex) bytes.push_back(Byte(r, g));
          allBytes = allBytes && hex;
          script += hex ? GlyphScript(Byte(r, g)) : zk::FromCp1252(std::string(g));
        }
      }
      // For example, a row with glyphs "41 42" and one withheld key k becomes SendGlyph(0x41,
      // 0x42, k, 0).
      if (allBytes && !bytes.empty() && bytes.size() <= 2 && keys.size() <= 2) {
        // One or two glyph bytes go through the glyph emitter.
        const auto at = [](const auto& v, std::size_t i) { return i < v.size() ? static_cast<int32_t>(v[i]) : 0; };
        // A missing byte or key is passed as 0, which SendGlyph skips.
        steps = SendGlyph(at(bytes, 0), at(bytes, 1), at(keys, 0), at(keys, 1));
      } else {
        // Key scripts (and a key withheld with nothing typed) are typed by the key's own routine.
        for (int32_t k : keys) steps.push_back({Op::Withhold, k});
        AppendScript(steps, std::move(script));
      }
      // One "default" row per code. Other rows are keyed by CellKey(code, previous code), where
      // the previous code comes from DeadCode.
      if (r.Field(1) == "default") {
        if (!t_.glyphDefaults.emplace(code, std::move(steps)).second) r.Fail("two defaults for the key");
      } else if (!t_.glyphs.emplace(CellKey(code, DeadCode(r, r.Field(1))), std::move(steps)).second) {
        r.Fail("the cell is listed twice");
      }
    }
    // Checked after all rows, so row order does not matter. It throws directly and names only the
    // file.
    for (const auto& [cell, steps] : t_.glyphs) {
      // CellKey puts the code in the high 32 bits, so shifting by 32 recovers it: CellKey(5, 3) >>
      // 32 is 5.
      if (!t_.glyphDefaults.count(static_cast<int32_t>(cell >> 32))) {
        throw std::logic_error("legacy-typewriter-glyphs.tsv: a key without its default row");
      }
    }
  }

  // Reads one phonetic key-row file in order. Only the second file has the memory column, selected
  // by `withMemory`.
  std::vector<KeyRow> KeyRows(std::string_view file, bool withMemory) {
    std::vector<KeyRow> rows;
    const auto records = withMemory ? Read(file, {"key", "modifiers", "steps", "memory"})
                                    : Read(file, {"key", "modifiers", "steps"});
    for (const Record& r : records) {
      KeyRow row;
      const std::string_view key = r.Field(0);
      // A four-character key with ".." in the middle is a range: "0..9" gives vkLo 48 and vkHi 57.
      if (key.size() == 4 && key.substr(1, 2) == "..") {
        row.vkLo = VkByName(key.substr(0, 1));
        row.vkHi = VkByName(key.substr(3, 1));
      } else {
        row.vkLo = row.vkHi = VkByName(key);
      }
      // A reversed range fails too; a bad upper key gives -1, which is below any valid vkLo.
      if (row.vkLo < 0 || row.vkHi < row.vkLo) r.Fail("unknown key \"" + std::string(key) + "\"");
      const std::string_view mods = r.Field(1);
      // "any" and "not Shift" are match kinds. Anything else must be a shift state name for an
      // exact match.
      if (mods == "any") {
        row.shift.kind = ShiftMatch::Kind::Any;
      } else if (mods == "not Shift") {
        row.shift.kind = ShiftMatch::Kind::NotShift;
      } else {
        row.shift.state = ShiftStateOf(r, mods);
      }
      row.steps = ParseSteps(r, r.Field(2));
      if (withMemory) {
        const std::string_view m = r.Field(3);
        if (m == "key") row.memory = Memory::Key;
        else if (m == "unchanged") row.memory = Memory::Unchanged;
        else if (m == "ends") row.memory = Memory::Ends;
        else if (m == "forget") row.memory = Memory::Forget;
        else {
          // Any other memory word must be a decimal code, which the row then keeps.
          row.memory = Memory::Code;
          row.code = static_cast<int16_t>(Number(r, m));
        }
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  // A vowel cell: the one emitter call it makes (see legacy-phonetic-vowels.tsv), or for X
  // the scripts it sends itself.
  Steps VowelCell(const Record& r, std::string_view cell) {
    // A cell is space-separated tokens. "^" adds a leading Tap. Each of the letters r, c, s, n and
    // S is a flag and may appear once. "w:KEY/N" withholds KEY from control choice N (1 to 3),
    // once per cell. Every other token must be a hex byte.
    std::vector<unsigned char> bytes;
    std::string flags;
    bool tapFirst = false;
    int32_t hookKey = 0, hookSel = 0;
    for (std::string_view t : Split(cell, ' ')) {
      if (t == "^") {
        tapFirst = true;
      } else if (t.size() == 1 && std::string_view("rcsnS").find(t[0]) != std::string_view::npos) {
        if (flags.find(t[0]) != std::string::npos) r.Fail("a flag given twice in \"" + std::string(cell) + "\"");
        flags += t[0];
      } else if (t.size() > 2 && t.substr(0, 2) == "w:") {
        const std::size_t slash = t.rfind('/');
        if (hookKey != 0 || slash == std::string_view::npos || slash < 3) r.Fail("not a withheld key: \"" + std::string(t) + "\"");
        hookKey = HookKeyOf(r, t.substr(2, slash - 2));
        hookSel = Number(r, t.substr(slash + 1));
        if (hookSel < 1 || hookSel > 3) r.Fail("no such control choice: \"" + std::string(t) + "\"");
      } else {
        bytes.push_back(Byte(r, t));
      }
    }
    if (bytes.empty()) r.Fail("a cell without glyphs");
    const auto has = [&](char f) { return flags.find(f) != std::string::npos; };
    std::u16string keys;
    for (unsigned char b : bytes) keys += GlyphScript(b);
    // Cells flagged 'n' or 'S' skip the emitter; 'c' and any withheld key are ignored there.
    if (has('n') || has('S')) return SentDirectly(keys, has('S'), has('r'), has('s'));
    const bool plain = !tapFirst && hookKey == 0;
    // These shapes return the named AppendMark helpers. Their steps equal what the general path
    // below builds, because AppendMark calls EmitGlyphs with the same flags.
    if (plain && bytes.size() == 1 && flags.size() == 2 && has('c') && has('s')) {
      if (bytes[0] == 0xF9) return mod_phonetic::AppendMarkU();
      if (bytes[0] == 0xFE) return mod_phonetic::AppendMarkI();
      if (bytes[0] == 0xA4) return mod_phonetic::AppendMarkE();
    }
    if (plain && bytes.size() == 1 && flags == "c" && bytes[0] == 0xD6) return mod_phonetic::AppendMarkO();
    // An "r"-only cell of one or two bytes goes to EmitGlyphPair, which replaces the shown glyph.
    if (plain && bytes.size() <= 2 && flags == "r") {
      return mod_phonetic::EmitGlyphPair(bytes[0], bytes.size() == 2 ? bytes[1] : 0);
    }
    // General path: "^ r 41 42" gives Tap, then from EmitGlyphs a Tap, a Script of "{BS}" and both
    // glyphs, and a final Tap.
    Steps steps;
    if (tapFirst) steps.push_back({Op::Tap});
    for (Step& s : mod_phonetic::EmitGlyphs(keys, has('r'), has('c'), has('s'), hookKey != 0, hookKey, hookSel)) {
      steps.push_back(std::move(s));
    }
    return steps;
  }

  // X's cells: no Ctrl taps; KeySentinel before the mark, or after the replacement.
  static Steps SentDirectly(const std::u16string& keys, bool sentinelFirst, bool replace, bool sentinelAfter) {
    // For example, flags S and r give Sentinel followed by a Script of "{BS}" plus the keys.
    Steps steps;
    if (sentinelFirst) steps.push_back({Op::Sentinel});
    AppendScript(steps, replace ? u"{BS}" + keys : keys);
    if (sentinelAfter) steps.push_back({Op::Sentinel});
    return steps;
  }

  void Vowels() {
    // Vowel codes in the order of the vowel columns: the column at index v + 2 holds the cell for
    // kVowelCodes[v].
    static constexpr std::array<int32_t, 9> kVowelCodes = {85, 73, 65, 69, 79, 12, 2, 3, 4};
    std::set<std::string_view> routines;
    for (const Record& r : Read("legacy-phonetic-vowels.tsv", {"key", "code", "U", "I", "A", "E", "O", "Shift+A",
                                                               "Shift+I", "Shift+O", "Shift+U", "routine"})) {
      const int32_t prev = Number(r, r.Field(1));
      const std::string_view routine = Routine(r, r.Field(11), kVowelRoutines);
      // Each routine names one consonant, and each consonant code has one routine row.
      if (!routines.insert(routine).second) r.Fail("the routine " + std::string(routine) + " is given twice");
      if (!t_.vowelRoutines.emplace(prev, routine).second) r.Fail("the consonant is listed twice");
      for (std::size_t v = 0; v < kVowelCodes.size(); ++v) {
        // An empty column means there is no cell for that vowel after this consonant.
        if (r.Field(v + 2).empty()) continue;
        if (!t_.vowels.emplace(CellKey(prev, kVowelCodes[v]), VowelCell(r, r.Field(v + 2))).second) {
          r.Fail("the consonant is listed twice");
        }
      }
    }
  }

  // A non-owning view, so the files must outlive the Loader.
  std::span<const EmbeddedFile> files_;
  LegacyTables t_;
  // Coding rows by key name as written in the coding file; read by CodeOf and DeadCode.
  std::map<std::string, TypewriterCoding> byName_;
};

// One glyph byte as key-script text; a value that is no byte gives nothing.
std::u16string ByteText(int32_t b) {
  // Values outside 1 to 0xFF give empty text, so callers can pass 0 for "no byte".
  return b > 0 && b <= 0xFF ? GlyphScript(static_cast<unsigned char>(b)) : std::u16string();
}

}  // namespace

namespace mod_phonetic {

// Steps in order: an optional Withhold, an optional Tap, an optional extra Tap when replacing, the
// Script, a Tap, and an optional Sentinel. EmitGlyphs(k, true, true, false, false, 0, 0) gives
// Tap, Tap, Script "{BS}" + k, Tap.
Steps EmitGlyphs(const std::u16string& keys, bool replace, bool ctrlBefore, bool ctrlF9After, bool unhook,
                 int32_t hookKey, int32_t hookSel) {
  Steps steps;
  // hookSel rides in the Step's fourth field and the text stays empty. An out-of-range choice
  // drops the Withhold altogether.
  if (unhook && hookSel >= 1 && hookSel <= 3) steps.push_back({Op::Withhold, hookKey, {}, hookSel});
  if (ctrlBefore) steps.push_back({Op::Tap});
  if (replace) {
    // A replacement gets its own Ctrl tap only when no key is withheld and no Sentinel ends the
    // steps.
    if (hookKey == 0 && !ctrlF9After) steps.push_back({Op::Tap});
    AppendScript(steps, u"{BS}" + keys);
  } else {
    AppendScript(steps, keys);
  }
  steps.push_back({Op::Tap});
  if (ctrlF9After) steps.push_back({Op::Sentinel});
  return steps;
}

// If the first value is not a byte there are no steps at all, not even Taps. The second byte is
// added only when above 0.
Steps EmitGlyphPair(int32_t code, int32_t code2) {
  const std::u16string first = ByteText(code);
  if (first.empty()) return {};
  return EmitGlyphs(first + (code2 > 0 ? ByteText(code2) : u""), true, false, false, false, 0, 0);
}

namespace {
// Appends without replacing, with a Ctrl tap before.
Steps AppendMark(int32_t byte, bool sentinel) { return EmitGlyphs(ByteText(byte), false, true, sentinel, false, 0, 0); }
}  // namespace

Steps AppendMarkU() { return AppendMark(0xF9, true); }
Steps AppendMarkI() { return AppendMark(0xFE, true); }
Steps AppendMarkE() { return AppendMark(0xA4, true); }
Steps AppendMarkO() { return AppendMark(0xD6, false); }

}  // namespace mod_phonetic

// SendGlyph(b1, 0, k, 0) gives Withhold k, then a Script of b1. A first byte out of range is
// skipped, while the second is still typed.
Steps SendGlyph(int32_t firstByte, int32_t secondByte, int32_t firstKey, int32_t secondKey) {
  Steps steps;
  if (firstKey > 0) steps.push_back({Op::Withhold, firstKey});
  if (secondKey > 0) steps.push_back({Op::Withhold, secondKey, u"mkey1"});
  AppendScript(steps, ByteText(firstByte) + (secondByte > 0 ? ByteText(secondByte) : u""));
  return steps;
}

// Leading "Mod+" prefixes are read in any order, each once, while more than one character remains.
// "Shift++" reads Shift, then stops at "+" and looks that up as the key. "Ctrl+F9" gives
// HookCtrlFlag + 120.
int32_t HookKeyByName(std::string_view name) {
  int32_t flags = 0;
  const std::string whole(name);
  while (name.size() > 1) {
    const std::size_t plus = name.find('+');
    if (plus == std::string_view::npos || plus == 0) break;
    const std::string_view mod = name.substr(0, plus);
    const int32_t flag = mod == "Shift" ? HookShiftFlag : mod == "Ctrl" ? HookCtrlFlag : mod == "Alt" ? HookAltFlag : 0;
    // An unknown or repeated modifier throws, for example "Shift+Shift+A" or "Win+A".
    if (flag == 0 || (flags & flag)) throw std::logic_error("unknown key \"" + whole + "\"");
    flags |= flag;
    name.remove_prefix(plus + 1);
  }
  const int32_t vk = VkByName(name);
  if (vk < 0) throw std::logic_error("unknown key \"" + whole + "\"");
  return vk + flags;
}

// Reads the byte as Windows-1252. A character the key-script notation reserves comes out braced,
// so '+' gives u"{+}".
std::u16string GlyphScript(unsigned char byte) {
  const char16_t ch = zk::Cp1252ToUnicode(byte);
  // The characters the key-script notation reserves go in braces.
  static constexpr std::u16string_view kReserved = u"+^%~(){}[]";
  if (kReserved.find(ch) != std::u16string_view::npos) return std::u16string(u"{") + ch + u"}";
  return std::u16string(1, ch);
}

const LegacyTables& EmbeddedLegacyTables() {
  // A function-local static, initialised once even with concurrent first calls. If loading throws,
  // the next call tries again.
  static const LegacyTables loaded = LoadLegacyTables(EmbeddedEngineFiles());
  return loaded;
}

// A fresh Loader each time, so loads do not share state.
LegacyTables LoadLegacyTables(std::span<const EmbeddedFile> files) { return Loader(files).Load(); }

}  // namespace zk::engine
