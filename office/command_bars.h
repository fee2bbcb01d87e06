// Command bars: bars by name holding controls (buttons with caption, tag and action).  The
// controls are kept in the host's settings from one start to the next.  A variable that holds
// a button "with its events" (ButtonEvents) receives the Click of every button with the same
// tag as the one it holds; the host first loads the add-in that a "!<ProgId>" action names.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/export.h"
#include "platform/registry.h"

namespace zk::office {

inline constexpr int32_t msoControlButton = 1;

class CommandBar;
class CommandBars;

class ZK_HOST_API CommandBarControl {
 public:
  int32_t Type() const { return type_; }
  std::u16string Caption;
  std::u16string Tag;
  std::u16string OnAction;
  bool Visible = true;
  // The bar it is on; nullptr once deleted.
  CommandBar* Parent() const { return parent_; }
  // Removes the control from its bar.
  void Delete();

 private:
  friend class CommandBar;
  int32_t type_ = msoControlButton;
  CommandBar* parent_ = nullptr;
};

using ControlPtr = std::shared_ptr<CommandBarControl>;

class ZK_HOST_API CommandBar {
 public:
  explicit CommandBar(std::u16string name, CommandBars& bars) : name_(std::move(name)), bars_(bars) {}
  const std::u16string& Name() const { return name_; }
  // Controls: Add of a button at the end, or before the position `before` (1-based) when it is
  // not 0.  Only buttons are modelled; another type raises an error.
  ControlPtr Add(int32_t type = msoControlButton, int32_t before = 0);
  int32_t Count() const { return static_cast<int32_t>(controls_.size()); }
  // The control at a position (1-based) or with a caption; an error when there is none.
  ControlPtr Item(int32_t index) const;
  ControlPtr Item(std::u16string_view caption) const;
  // The first control with this tag, or nullptr.
  ControlPtr FindControl(std::u16string_view tag) const;
  const std::vector<ControlPtr>& Controls() const { return controls_; }
  // Removes the bar (custom bars); an error for a bar of the host.
  void Delete();
  bool BuiltIn = true;

 private:
  friend class CommandBarControl;
  friend class CommandBars;
  std::u16string name_;
  CommandBars& bars_;
  std::vector<ControlPtr> controls_;
};

class ButtonEvents;

class ZK_HOST_API CommandBars {
 public:
  explicit CommandBars(std::vector<std::u16string> barNames = {});
  ~CommandBars();
  CommandBars(const CommandBars&) = delete;
  CommandBars& operator=(const CommandBars&) = delete;

  // The bar by name (case ignored); an error when there is none.
  CommandBar& Item(std::u16string_view name);
  CommandBar* Find(std::u16string_view name);
  // A custom bar.
  CommandBar& Add(std::u16string_view name);
  const std::vector<std::unique_ptr<CommandBar>>& Bars() const { return bars_; }
  // The first control of any bar whose caption or tag is `name`; "BAR:NAME" looks in one bar.
  ControlPtr FindByCaptionOrTag(std::u16string_view name);

  // The user clicks a control: the host's action handler first (it loads the add-in that a
  // "!<ProgId>" action names), then every holder of a button with the same tag.  Returns the
  // number of holders reached.
  int32_t Click(const ControlPtr& control);
  std::function<void(const CommandBarControl&)> beforeClick;

  // The controls in the host's settings, below `key` (for Word the key
  // Software\Microsoft\Office\Word\CommandBars): loaded at the host's start, saved at its close.
  void Load(platform::IRegistry& registry, std::u16string_view key);
  void Save(platform::IRegistry& registry, std::u16string_view key) const;

 private:
  void SaveBars(platform::IRegistry& registry, std::u16string_view key) const;
  friend class ButtonEvents;
  friend class CommandBar;
  std::vector<std::unique_ptr<CommandBar>> bars_;
  std::vector<ButtonEvents*> holders_;
};

// A variable holding one button with its events.  Assigning another button (or nullptr)
// replaces the one held.  Click receives the clicked control and CancelDefault.
class ZK_HOST_API ButtonEvents {
 public:
  explicit ButtonEvents(CommandBars& bars);
  ~ButtonEvents();
  ButtonEvents(const ButtonEvents&) = delete;
  ButtonEvents& operator=(const ButtonEvents&) = delete;
  ButtonEvents& operator=(ControlPtr control) {
    held_ = std::move(control);
    return *this;
  }
  const ControlPtr& Held() const { return held_; }
  std::function<void(CommandBarControl& ctrl, bool& cancelDefault)> Click;

 private:
  friend class CommandBars;
  CommandBars& bars_;
  ControlPtr held_;
};

}  // namespace zk::office
