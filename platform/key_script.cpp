/*
 * Turns a send-keys script into an ordered list of key-down, key-up and character events, using
 * one recursive-descent Parser that walks the string once through pos_. A modifier wraps the one
 * item after it in its own down and up, a group parses items up to ')', and a braced body becomes
 * one character, a surrogate pair, a table key name or F1 to F24. Each error goes through Fail,
 * which throws KeyScriptError quoting at most the first 60 UTF-16 units of the script.
 */
#include "platform/key_script.h"

#include <array>
#include <cctype>
#include <string>

#include "platform/key_names.h"
#include "platform/keys.h"
#include "base/text.h"

namespace zk::platform {

namespace {

std::u16string Upper(std::u16string_view s) {
  std::u16string out(s);
  for (auto& c : out) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return out;
}

class Parser {
 public:
  explicit Parser(std::u16string_view s) : s_(s) {}

  std::vector<ScriptEvent> Run() {
    ParseSequence(false);
    if (pos_ < s_.size()) Fail("unbalanced ')'");
    return std::move(out_);
  }

 private:
  [[noreturn]] void Fail(const std::string& why) {
    constexpr size_t kShown = 60;  // a long script is shown by its start
    const std::string shown = ToUtf8(s_.substr(0, kShown)) + (s_.size() > kShown ? "..." : "");
    throw KeyScriptError("key script \"" + shown + "\": " + why);
  }

  // Modifiers and groups nest by recursion: bounded, so that no script can exhaust the stack.
  struct Nested {
    // Each modifier and each group raises depth_ while its item is parsed, and the destructor
    // lowers it again, also when Fail throws out of the item.
    explicit Nested(Parser& p) : p_(p) {
      if (++p_.depth_ > kMaxKeyScriptNesting) {
        p_.Fail("modifiers and groups nested deeper than " + std::to_string(kMaxKeyScriptNesting));
      }
    }
    ~Nested() { --p_.depth_; }
    Parser& p_;
  };

  static uint16_t ModifierKey(char16_t c) {
    // Only '^', '%' and '+' reach here, so anything other than '^' or '%' is '+', which means
    // Shift.
    return c == u'^' ? vk::Control : c == u'%' ? vk::Menu : vk::Shift;
  }

  void Down(uint16_t k) { out_.push_back({ScriptEvent::Kind::KeyDown, k, 0}); }
  void Up(uint16_t k) { out_.push_back({ScriptEvent::Kind::KeyUp, k, 0}); }

  // One key stroke; `shiftHeld` tells whether a "+" already holds Shift.
  void Stroke(uint16_t k, bool needShift, bool shiftHeld) {
    // Shift is added only when no '+' holds it: "+A" gives Shift down, A down, A up, Shift up,
    // with no second Shift.
    const bool addShift = needShift && !shiftHeld;
    if (addShift) Down(vk::Shift);
    Down(k);
    Up(k);
    if (addShift) Up(vk::Shift);
  }

  void TypeChar(char16_t c, bool shiftHeld) {
    if (const auto chord = KeyForChar(c)) {
      Stroke(chord->vk, chord->shift, shiftHeld);
    } else {
      out_.push_back({ScriptEvent::Kind::Char, 0, c});
    }
  }

  void ParseSequence(bool inGroup) {
    while (pos_ < s_.size()) {
      if (s_[pos_] == u')') {
        if (!inGroup) Fail("unbalanced ')'");
        return;
      }
      ParseItem(false);
    }
    if (inGroup) Fail("missing ')'");
  }

  // A modifier prefix, a group, a braced key or one character.
  void ParseItem(bool shiftHeld) {
    const char16_t c = s_[pos_];
    if (c == u'^' || c == u'%' || c == u'+') {
      const Nested nested(*this);
      ++pos_;
      const uint16_t mod = ModifierKey(c);
      Down(mod);
      // A modifier at the end or before ')' is a tap: "a^" gives the A stroke, then Ctrl down and
      // Ctrl up.
      const bool nothingFollows = pos_ >= s_.size() || s_[pos_] == u')';
      // Only the next item is wrapped, so in "+ab" Shift covers a only; '+' passes shiftHeld down
      // so nested strokes do not press Shift twice.
      if (!nothingFollows) ParseItem(shiftHeld || c == u'+');
      Up(mod);
      return;
    }
    if (c == u'(') {
      const Nested nested(*this);
      ++pos_;
      while (pos_ < s_.size() && s_[pos_] != u')') ParseItem(shiftHeld);
      if (pos_ >= s_.size()) Fail("missing ')'");
      ++pos_;
      return;
    }
    if (c == u'{') {
      ParseBraced(shiftHeld);
      return;
    }
    ++pos_;
    TypeChar(c, shiftHeld);
  }

  void ParseBraced(bool shiftHeld) {
    // "{x}" names one character, the braces themselves included ("{{}", "{}}").
    size_t close = pos_ + 2 < s_.size() && s_[pos_ + 2] == u'}' ? pos_ + 2 : s_.find(u'}', pos_ + 1);
    if (close == std::u16string_view::npos || close >= s_.size()) Fail("missing '}'");
    std::u16string_view body = s_.substr(pos_ + 1, close - pos_ - 1);
    pos_ = close + 1;
    int count = 1;
    // A space after at least one unit starts a repeat count: "{LEFT 3}" strokes LEFT three times.
    // An empty count gives zero repeats, and checking before each digit keeps the count at most
    // 10009.
    if (const auto sp = body.find(u' '); sp != std::u16string_view::npos && sp > 0) {
      const auto num = body.substr(sp + 1);
      count = 0;
      for (char16_t d : num) {
        if (d < u'0' || d > u'9' || count > 1000) Fail("bad repeat count");
        count = count * 10 + (d - u'0');
      }
      body = body.substr(0, sp);
    }
    if (body.empty()) Fail("empty key name");
    for (int i = 0; i < count; ++i) Named(body, shiftHeld);
  }

  void Named(std::u16string_view body, bool shiftHeld) {
    if (body.size() == 1) {
      // A single unit is typed as it is outside braces, so "{+}" types Shift and '=' instead of
      // acting as a modifier.
      TypeChar(body[0], shiftHeld);
      return;
    }
    if (body.size() == 2 && body[0] >= 0xD800 && body[0] <= 0xDBFF && body[1] >= 0xDC00 && body[1] <= 0xDFFF) {
      // One character beyond U+FFFF ({😀}): typed as its two halves, as outside braces.
      TypeChar(body[0], shiftHeld);
      TypeChar(body[1], shiftHeld);
      return;
    }
    // The table is searched before the F-key rule below, so a table name beginning with F wins.
    if (const auto key = KeyByName(body)) {
      Stroke(*key, false, shiftHeld);
      return;
    }
    const std::u16string name = Upper(body);
    // Every unit after 'F' must be a digit. The loop stops once the number passes 24, so a long
    // digit run cannot overflow; "F0" and "F25" end as unknown keys.
    if (name.size() >= 2 && name[0] == u'F') {
      int f = 0;
      for (size_t i = 1; i < name.size(); ++i) {
        if (name[i] < u'0' || name[i] > u'9') Fail("unknown key {" + ToUtf8(body) + "}");
        f = f * 10 + (name[i] - u'0');
        if (f > 24) break;
      }
      if (f >= 1 && f <= 24) {
        // F keys have consecutive codes: F12 is 112 + 11 = 123.
        Stroke(static_cast<uint16_t>(vk::F1 + f - 1), false, shiftHeld);
        return;
      }
    }
    Fail("unknown key {" + ToUtf8(body) + "}");
  }

  std::u16string_view s_;
  size_t pos_ = 0;
  size_t depth_ = 0;
  std::vector<ScriptEvent> out_;
};

}  // namespace

std::vector<ScriptEvent> ParseKeyScript(std::u16string_view script) { return Parser(script).Run(); }

}  // namespace zk::platform
