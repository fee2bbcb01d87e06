// frmTray: the hidden form that owns one notification-area icon and the popup menu shown
// from it.  It turns the icon's callbacks into mouse events, pops the menu up at the cursor,
// reports the chosen item by index and key, and keeps the menu's radio pairs (Geez/Latin,
// phonetic/Typewriter) and the check mark of the show/hide item.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "platform/forms.h"
#include "platform/notify_area.h"
#include "platform/popup_menu.h"

namespace zk::shell {

// An item given by index (a number or numeric text) or by key.
using MenuKey = std::variant<int32_t, std::u16string>;

class frmTray : public platform::Form {
 public:
  frmTray(platform::Forms& forms, platform::INotifyArea& notifyArea, platform::IPopupMenuLibrary& menus);
  ~frmTray() override;

  void Initialise(platform::HWND hWndOwner);
  void CheckMenu(int32_t lIndex);
  std::u16string ToolTip() const;
  void ToolTip(const std::u16string& sTip);
  intptr_t IconHandle() const { return iconHandle_; }
  void IconHandle(intptr_t hIcon);
  void ImageList(intptr_t hIml);
  platform::IPopupMenu* PopupMenuObject() const { return mMenu.get(); }
  int32_t AddMenuItem(const std::u16string& sCaption, const std::u16string& sKey, bool bDefault,
                      int32_t lItemData, int32_t lParentIndex, int32_t lIconIndex, bool bChecked,
                      bool bEnabled);
  void EnableMenuItem(int32_t lIndex, bool bState);
  void RemoveMenuItem(int32_t iIndex);
  bool Default(const MenuKey& vKey) const;
  void Default(const MenuKey& vKey, bool on);
  bool Checked(const MenuKey& vKey) const;
  void Checked(const MenuKey& vKey, bool on);  // ignores every error
  void ShowMenu();

  // The notify record as it was last given to the shell.
  const platform::NotifyIconData& Record() const { return record_; }

  // Events.
  std::function<void(int32_t eButton)> SysTrayMouseDown;
  std::function<void(int32_t eButton)> SysTrayMouseUp;
  std::function<void()> SysTrayMouseMove;
  std::function<void(int32_t eButton)> SysTrayDoubleClick;
  std::function<void(int32_t lIndex, const std::u16string& sKey)> MenuClick;

 protected:
  void Form_Unload(int32_t& cancel) override;
  void Form_Message(uint32_t msg, intptr_t wParam, intptr_t lParam) override;

 private:
  platform::IPopupMenu& Menu() const;
  int32_t MenuIndexFromKey(const MenuKey& vKey) const;
  bool ValidMenuIndex(int32_t lIndex) const;
  int32_t CheckedIndex(const MenuKey& vKey) const;
  void RadioRule(int32_t item);
  void Notify(uint32_t message);
  void SetTipField(const std::string& ansi);

  platform::INotifyArea& notifyArea_;
  platform::IPopupMenuLibrary& menus_;
  platform::NotifyIconData record_{};
  platform::HWND owner_ = 0;
  intptr_t formIcon_ = 0;
  intptr_t iconHandle_ = 0;
  bool iconAdded_ = false;
  std::unique_ptr<platform::IPopupMenu> mMenu;
  platform::PictureBox picBackground_{u"picBackground"};
};

}  // namespace zk::shell
