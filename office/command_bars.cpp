/*
 * Keeps named command bars, each owning shared button controls that point back to their bar, and
 * stores them in a registry between runs. ButtonEvents objects add themselves to the owning
 * CommandBars when built and remove themselves when destroyed; Click hands a clicked control to
 * each of them whose held button has the same tag. Load rebuilds bars from the keys that Save
 * writes, one Bar<n> key per bar with zero-padded control subkeys. Save runs inside a registry
 * transaction.
 */
#include "office/command_bars.h"

#include <algorithm>

#include "base/error.h"
#include "base/text.h"

namespace zk::office {

namespace {

constexpr int32_t kInvalidArgument = 5;

// Every error raised here is a ZkError with the same code and source "Office", so callers can tell
// them apart only by the message.
[[noreturn]] void Fail(const std::string& what) { throw ZkError(kInvalidArgument, "Office", what); }

// Bar names and control captions are compared only after FoldRegistryName on both sides; tags are
// compared exactly.
bool SameName(std::u16string_view a, std::u16string_view b) {
  return platform::FoldRegistryName(a) == platform::FoldRegistryName(b);
}

// Registry helpers: text values, read and written through open keys.
std::u16string ReadText(platform::IRegistry& r, platform::HKEY key, std::u16string_view name) {
  // A missing value or a failed query gives an empty string. Trailing NULs are cut because
  // WriteText stores one, so "Cap\0" reads back as "Cap".
  platform::RegValue v;
  if (r.RegQueryValueExA(key, name, v) != platform::ERROR_SUCCESS) return {};
  std::string data = v.data;
  while (!data.empty() && data.back() == '\0') data.pop_back();
  return FromUtf8(data);
}

void WriteText(platform::IRegistry& r, platform::HKEY key, std::u16string_view name, std::u16string_view text) {
  std::string data = ToUtf8(text);
  data.push_back('\0');
  r.RegSetValueExA(key, name, platform::REG_SZ, data);
}

}  // namespace

// Removal is by pointer identity. Callers' shared pointers keep the object alive, and once parent_
// is null a second Delete fails.
void CommandBarControl::Delete() {
  if (!parent_) Fail("The control was deleted.");
  auto& list = parent_->controls_;
  list.erase(std::remove_if(list.begin(), list.end(), [this](const ControlPtr& c) { return c.get() == this; }),
             list.end());
  parent_ = nullptr;
}

ControlPtr CommandBar::Add(int32_t type, int32_t before) {
  if (type != msoControlButton) Fail("Only buttons can be added.");
  // Valid positions run from 0 to Count()+1. With three controls, before 1 inserts at the front,
  // while both 0 and 4 append at the end.
  if (before < 0 || before > Count() + 1) Fail("Invalid position.");
  auto c = std::make_shared<CommandBarControl>();
  c->type_ = type;
  c->parent_ = this;
  const size_t at = before == 0 ? controls_.size() : static_cast<size_t>(before - 1);
  controls_.insert(controls_.begin() + static_cast<std::ptrdiff_t>(at), c);
  return c;
}

ControlPtr CommandBar::Item(int32_t index) const {
  if (index < 1 || index > Count()) Fail("The control does not exist.");
  return controls_[static_cast<size_t>(index - 1)];
}

ControlPtr CommandBar::Item(std::u16string_view caption) const {
  for (const auto& c : controls_) {
    if (SameName(c->Caption, caption)) return c;
  }
  // Fail never returns, so the function needs no return after the loop.
  Fail("The control does not exist.");
}

ControlPtr CommandBar::FindControl(std::u16string_view tag) const {
  for (const auto& c : controls_) {
    if (c->Tag == tag) return c;
  }
  return nullptr;
}

// The erase destroys the unique_ptr that owns this bar, so nothing may touch members after it. The
// controls are detached first so that their Parent() reports null.
void CommandBar::Delete() {
  if (BuiltIn) Fail("A built-in command bar cannot be deleted.");
  for (auto& c : controls_) c->parent_ = nullptr;
  auto& bars = bars_.bars_;
  bars.erase(std::remove_if(bars.begin(), bars.end(), [this](const auto& b) { return b.get() == this; }), bars.end());
}

CommandBars::CommandBars(std::vector<std::u16string> barNames) {
  for (auto& n : barNames) bars_.push_back(std::make_unique<CommandBar>(std::move(n), *this));
}

// Each ButtonEvents still registered drops its held control, so no control outlives the bars
// through a holder.
CommandBars::~CommandBars() {
  for (ButtonEvents* h : holders_) h->held_.reset();
}

CommandBar* CommandBars::Find(std::u16string_view name) {
  for (auto& b : bars_) {
    if (SameName(b->Name(), name)) return b.get();
  }
  return nullptr;
}

CommandBar& CommandBars::Item(std::u16string_view name) {
  if (CommandBar* b = Find(name)) return *b;
  Fail("There is no command bar named " + ToUtf8(name) + ".");
}

CommandBar& CommandBars::Add(std::u16string_view name) {
  if (Find(name)) Fail("A command bar named " + ToUtf8(name) + " exists already.");
  bars_.push_back(std::make_unique<CommandBar>(std::u16string(name), *this));
  // Bars from the constructor stay built-in; only bars added here are custom and can be deleted.
  bars_.back()->BuiltIn = false;
  return *bars_.back();
}

// Text before the first colon counts as a bar name only when such a bar exists. "Tools:Run"
// searches bar Tools for "Run", but with no bar named Tools the whole "Tools:Run" is searched in
// every bar. Captions and tags are compared exactly here.
ControlPtr CommandBars::FindByCaptionOrTag(std::u16string_view name) {
  std::u16string_view barName;
  const size_t colon = name.find(u':');
  if (colon != std::u16string_view::npos && Find(name.substr(0, colon))) {
    barName = name.substr(0, colon);
    name = name.substr(colon + 1);
  }
  for (auto& b : bars_) {
    if (!barName.empty() && !SameName(b->Name(), barName)) continue;
    for (auto& c : b->controls_) {
      if (c->Caption == name || c->Tag == name) return c;
    }
  }
  return nullptr;
}

int32_t CommandBars::Click(const ControlPtr& control) {
  if (!control) return 0;
  if (beforeClick) beforeClick(*control);
  // The tag is copied so that every holder is matched against the tag as it was at click time,
  // even if a handler changes it.
  const std::u16string tag = control->Tag;
  // A handler may connect or disconnect add-ins: deliver to the holders of this moment that
  // are still there when their turn comes.
  const std::vector<ButtonEvents*> holders = holders_;
  int32_t reached = 0;
  for (ButtonEvents* h : holders) {
    // A holder destroyed by an earlier handler is skipped, because it is no longer in holders_.
    if (std::find(holders_.begin(), holders_.end(), h) == holders_.end()) continue;
    if (!h->held_ || h->held_->Tag != tag || !h->Click) continue;
    // Each holder gets its own cancelDefault; its value is not read afterwards.
    bool cancelDefault = false;
    ++reached;
    h->Click(*control, cancelDefault);
  }
  return reached;
}

void CommandBars::Load(platform::IRegistry& r, std::u16string_view key) {
  platform::HKEY root = 0;
  if (r.RegOpenKeyExA(platform::HKEY_CURRENT_USER, key, platform::KEY_ENUMERATE_SUB_KEYS | platform::KEY_QUERY_VALUE,
                     root) != platform::ERROR_SUCCESS) {
    return;
  }
  std::vector<std::u16string> barKeys;
  std::u16string name;
  // All subkey names are gathered before the root is closed; the bars are then opened by full
  // path.
  for (uint32_t i = 0; r.RegEnumKeyA(root, i, name) == platform::ERROR_SUCCESS; ++i) barKeys.push_back(name);
  r.RegCloseKey(root);
  for (const auto& barKey : barKeys) {
    const std::u16string barPath = std::u16string(key) + u"\\" + barKey;
    platform::HKEY bk = 0;
    if (r.RegOpenKeyExA(platform::HKEY_CURRENT_USER, barPath, platform::KEY_QUERY_VALUE | platform::KEY_ENUMERATE_SUB_KEYS,
                       bk) != platform::ERROR_SUCCESS) {
      continue;
    }
    const std::u16string barName = ReadText(r, bk, u"Name");
    const bool custom = ReadText(r, bk, u"Custom") == u"1";
    std::vector<std::u16string> ctlKeys;
    for (uint32_t i = 0; r.RegEnumKeyA(bk, i, name) == platform::ERROR_SUCCESS; ++i) ctlKeys.push_back(name);
    r.RegCloseKey(bk);
    CommandBar* bar = Find(barName);
    // An unknown bar is created only when it is marked custom and has a name; otherwise its stored
    // controls are ignored.
    if (!bar && custom && !barName.empty()) bar = &Add(barName);
    if (!bar) continue;
    bar->controls_.clear();
    // The names SaveBars writes are zero-padded ("0001", "0002" …), so a plain sort restores the
    // saved order up to 9999 controls.
    std::sort(ctlKeys.begin(), ctlKeys.end());
    for (const auto& ck : ctlKeys) {
      platform::HKEY k = 0;
      if (r.RegOpenKeyExA(platform::HKEY_CURRENT_USER, barPath + u"\\" + ck, platform::KEY_QUERY_VALUE, k) !=
          platform::ERROR_SUCCESS) {
        continue;
      }
      ControlPtr c = bar->Add();
      c->Caption = ReadText(r, k, u"Caption");
      c->Tag = ReadText(r, k, u"Tag");
      c->OnAction = ReadText(r, k, u"OnAction");
      // Any value other than "0", including a missing one, leaves the control visible.
      c->Visible = ReadText(r, k, u"Visible") != u"0";
      r.RegCloseKey(k);
    }
  }
}

void CommandBars::Save(platform::IRegistry& r, std::u16string_view key) const {
  // The stored bars are replaced as a whole, in one transaction: a program that stops half-way
  // leaves the bars as they were.
  r.Transact([&] {
    // The callback returns success whatever SaveBars met: failed key creations inside it are only
    // skipped.
    SaveBars(r, key);
    return platform::ERROR_SUCCESS;
  });
}

void CommandBars::SaveBars(platform::IRegistry& r, std::u16string_view key) const {
  std::vector<std::u16string> old;
  platform::HKEY root = 0;
  if (r.RegOpenKeyExA(platform::HKEY_CURRENT_USER, key, platform::KEY_ENUMERATE_SUB_KEYS, root) == platform::ERROR_SUCCESS) {
    std::u16string name;
    for (uint32_t i = 0; r.RegEnumKeyA(root, i, name) == platform::ERROR_SUCCESS; ++i) old.push_back(name);
    r.RegCloseKey(root);
  }
  // Every stored bar key is removed with one level of control subkeys, the depth SaveBars writes,
  // before the current bars are written.
  for (const auto& o : old) {
    const std::u16string barPath = std::u16string(key) + u"\\" + o;
    std::vector<std::u16string> ctl;
    platform::HKEY bk = 0;
    if (r.RegOpenKeyExA(platform::HKEY_CURRENT_USER, barPath, platform::KEY_ENUMERATE_SUB_KEYS, bk) == platform::ERROR_SUCCESS) {
      std::u16string name;
      for (uint32_t i = 0; r.RegEnumKeyA(bk, i, name) == platform::ERROR_SUCCESS; ++i) ctl.push_back(name);
      r.RegCloseKey(bk);
    }
    for (const auto& c : ctl) r.RegDeleteKeyA(platform::HKEY_CURRENT_USER, barPath + u"\\" + c);
    r.RegDeleteKeyA(platform::HKEY_CURRENT_USER, barPath);
  }
  int barNo = 0;
  for (const auto& bar : bars_) {
    ++barNo;
    // A built-in bar without controls is not stored, so loading leaves it as constructed. Numbers
    // still advance past it, so Bar keys can have gaps.
    if (bar->controls_.empty() && bar->BuiltIn) continue;
    const std::string n = std::to_string(barNo);
    std::u16string barPath = std::u16string(key) + u"\\Bar" + std::u16string(n.begin(), n.end());
    platform::HKEY bk = 0;
    if (r.RegCreateKeyExA(platform::HKEY_CURRENT_USER, barPath, platform::KEY_SET_VALUE, bk) != platform::ERROR_SUCCESS) continue;
    WriteText(r, bk, u"Name", bar->Name());
    WriteText(r, bk, u"Custom", bar->BuiltIn ? u"0" : u"1");
    r.RegCloseKey(bk);
    int i = 0;
    for (const auto& c : bar->controls_) {
      std::string idx = std::to_string(++i);
      // Pads to four digits, so 7 becomes "0007". A longer number such as 12345 is left unpadded,
      // since the min keeps the pad count from going negative.
      idx.insert(0, 4 - std::min<size_t>(4, idx.size()), '0');
      platform::HKEY k = 0;
      if (r.RegCreateKeyExA(platform::HKEY_CURRENT_USER, barPath + u"\\" + FromUtf8(idx), platform::KEY_SET_VALUE, k) !=
          platform::ERROR_SUCCESS) {
        continue;
      }
      WriteText(r, k, u"Caption", c->Caption);
      WriteText(r, k, u"Tag", c->Tag);
      WriteText(r, k, u"OnAction", c->OnAction);
      WriteText(r, k, u"Visible", c->Visible ? u"1" : u"0");
      r.RegCloseKey(k);
    }
  }
}

// The holder registers at once and unregisters in its destructor, so the CommandBars must outlive
// it.
ButtonEvents::ButtonEvents(CommandBars& bars) : bars_(bars) { bars_.holders_.push_back(this); }

ButtonEvents::~ButtonEvents() {
  auto& h = bars_.holders_;
  h.erase(std::remove(h.begin(), h.end(), this), h.end());
}

}  // namespace zk::office
