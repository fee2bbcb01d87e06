// The popup-menu library of the tray (a COM object created by its class identifier): items
// with caption, key, item data, parent, icon index, check mark, enabled state and default
// mark, numbered from 1; a popup at a point that returns the chosen item once the menu has
// closed, raising Click for it; owner-draw events.  The user's choices are scripted on the
// library: each popup takes the next one.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/windows.h"

namespace zk::platform {

struct DrawItemArgs {
  intptr_t hDC = 0;
  int32_t lMenuIndex = 0;
  int32_t lLeft = 0, lTop = 0, lRight = 0, lBottom = 0;
  bool bSelected = false, bChecked = false, bDisabled = false;
  bool bDoDefault = false;
};

class IPopupMenu {
 public:
  virtual ~IPopupMenu() = default;
  virtual void BackgroundPicture(intptr_t picture) = 0;
  virtual void HighColorDisplay(bool on) = 0;
  virtual int32_t Count() const = 0;
  virtual void OwnerHwnd(HWND hwnd) = 0;
  virtual void ImageList(intptr_t imageList) = 0;
  // Returns the new item's index, below 1 on failure.
  virtual int32_t AddItem(const std::u16string& caption, const std::u16string& help,
                          int32_t itemData, int32_t parentIndex, int32_t iconIndex, bool checked,
                          bool enabled, const std::u16string& key) = 0;
  virtual void RemoveItem(int32_t index) = 0;
  virtual std::u16string ItemKey(int32_t index) const = 0;
  virtual bool ItemChecked(int32_t index) const = 0;
  virtual void ItemChecked(int32_t index, bool on) = 0;
  virtual void ItemEnabled(int32_t index, bool on) = 0;
  virtual void SetupFlag(bool on) = 0;
  virtual void PopupFlag(bool on) = 0;
  virtual void ItemFlag(int32_t index, bool on) = 0;
  virtual bool ItemDefault(int32_t index) const = 0;
  virtual void ItemDefault(int32_t index, bool on) = 0;
  // Shows the menu at (x, y) screen pixels; the chosen item's index, 0 when none.
  virtual int32_t ShowPopupMenu(int32_t x, int32_t y, int32_t flags, bool rightButton) = 0;

  // Events.
  std::function<void(int32_t ItemNumber)> Click;
  std::function<void(DrawItemArgs&)> DrawItem;
  std::function<void(int32_t lMenuIndex, int32_t& lWidth, int32_t& lHeight)> MeasureItem;
};

class IPopupMenuLibrary {
 public:
  virtual ~IPopupMenuLibrary() = default;
  // Creates a menu object; raises error 429 when the library is not installed.
  virtual std::unique_ptr<IPopupMenu> CreateMenu() = 0;
};

struct PopupMenuItem {
  std::u16string caption, help, key;
  int32_t itemData = 0, parentIndex = 0, iconIndex = -1;
  bool checked = false, enabled = true, isDefault = false;
  int32_t drawnLeft = 0;  // where the item was last drawn
};

class PopupMenu;

class PopupMenuLibrary : public IPopupMenuLibrary {
 public:
  ~PopupMenuLibrary() override;
  std::unique_ptr<IPopupMenu> CreateMenu() override;

  bool installed = true;
  // The user's next choices, one per popup: an item key, or an item index as decimal text;
  // "" (or nothing left) dismisses the menu.
  std::deque<std::u16string> choices;
  // Scripted choices a menu could not take (no item of that key or index, a disabled item, a
  // separator): the menu closed without a choice.
  std::vector<std::u16string> refused;
  // Popups shown: where, and the items as they were at that moment.
  struct Shown {
    Point at;
    std::vector<PopupMenuItem> items;
  };
  std::vector<Shown> shown;
  // The menus alive now.
  const std::vector<PopupMenu*>& Menus() const { return menus_; }

 private:
  friend class PopupMenu;
  std::vector<PopupMenu*> menus_;
};

class PopupMenu : public IPopupMenu {
 public:
  explicit PopupMenu(PopupMenuLibrary& lib);
  ~PopupMenu() override;
  void BackgroundPicture(intptr_t picture) override { background_ = picture; }
  void HighColorDisplay(bool on) override { highColor_ = on; }
  int32_t Count() const override { return static_cast<int32_t>(items_.size()); }
  void OwnerHwnd(HWND hwnd) override { owner_ = hwnd; }
  void ImageList(intptr_t imageList) override { imageList_ = imageList; }
  int32_t AddItem(const std::u16string& caption, const std::u16string& help, int32_t itemData,
                  int32_t parentIndex, int32_t iconIndex, bool checked, bool enabled,
                  const std::u16string& key) override;
  void RemoveItem(int32_t index) override;
  std::u16string ItemKey(int32_t index) const override { return At(index).key; }
  bool ItemChecked(int32_t index) const override { return At(index).checked; }
  void ItemChecked(int32_t index, bool on) override { At(index).checked = on; }
  void ItemEnabled(int32_t index, bool on) override { At(index).enabled = on; }
  void SetupFlag(bool on) override { setup_ = on; }
  void PopupFlag(bool on) override { popup_ = on; }
  void ItemFlag(int32_t index, bool on) override { (void)At(index), itemFlag_ = on; }
  bool ItemDefault(int32_t index) const override { return At(index).isDefault; }
  void ItemDefault(int32_t index, bool on) override { At(index).isDefault = on; }
  int32_t ShowPopupMenu(int32_t x, int32_t y, int32_t flags, bool rightButton) override;

  const std::vector<PopupMenuItem>& Items() const { return items_; }
  HWND Owner() const { return owner_; }
  bool Setup() const { return setup_; }
  bool HighColor() const { return highColor_; }
  intptr_t Background() const { return background_; }

 private:
  friend class PopupMenuLibrary;
  PopupMenuItem& At(int32_t index);
  const PopupMenuItem& At(int32_t index) const;
  PopupMenuLibrary* lib_;
  std::vector<PopupMenuItem> items_;
  HWND owner_ = 0;
  intptr_t background_ = 0, imageList_ = 0;
  bool highColor_ = false, setup_ = false, popup_ = false, itemFlag_ = false;
};

}  // namespace zk::platform
