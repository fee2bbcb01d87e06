/*
 * Keeps one notification-area icon for an owner window, together with the popup menu shown from
 * that icon. Initialise loads the hidden form, builds a byte record with the window, icon, flags,
 * callback message and tip, and gives it to the shell with NIM_ADD. ToolTip and IconHandle each
 * rewrite one field, set only that field's flag and send NIM_MODIFY; Form_Unload sends NIM_DELETE.
 * Shell callbacks reach Form_Message, which turns them into the mouse events. ShowMenu pops the
 * menu up at the cursor and reports the chosen index and key through MenuClick.
 */
#include "shell/frm_tray.h"

#include <algorithm>

#include "base/error.h"
#include "base/text.h"
#include "shell/variant.h"

namespace zk::shell {

using namespace zk::platform;

namespace {

constexpr uint32_t kCallbackMessage = WM_MOUSEMOVE;  // each notification arrives as a mouse move
// SetTipField clears every byte from here to the record's end and copies at most kTipSize bytes;
// ToolTip reads the same span back.
constexpr size_t kTipOffset = 24;
constexpr size_t kTipSize = 64;
// RadioRule sets this item's check from the owner window's visibility.
constexpr int32_t kShowHideItem = 6;

enum class TrayEvent { Move, Down, Up, DoubleClick };
// One row per notification code; button is 1 for the left button, 2 for the right and 0 for a
// move.
struct Decoding {
  uint32_t code;
  TrayEvent event;
  int32_t button;
};
// The notification codes carried in the low word of lParam.
constexpr Decoding kDecoding[] = {
    {WM_MOUSEMOVE, TrayEvent::Move, 0},         {WM_LBUTTONDOWN, TrayEvent::Down, 1},
    {WM_LBUTTONUP, TrayEvent::Up, 1},           {WM_LBUTTONDBLCLK, TrayEvent::DoubleClick, 1},
    {WM_RBUTTONDOWN, TrayEvent::Down, 2},       {WM_RBUTTONUP, TrayEvent::Up, 2},
    {WM_RBUTTONDBLCLK, TrayEvent::DoubleClick, 2},
};

// The radio pairs: choosing or checking an item checks it and clears its partner.
struct RadioPair {
  int32_t item, check, uncheck;
};
// Rows are {item, check, uncheck}: choosing 3 checks 3 and clears 4, and choosing 4 checks 4 and
// clears 3.
constexpr RadioPair kRadioPairs[] = {{1, 1, 2}, {2, 2, 1}, {3, 3, 4}, {4, 4, 3}};

}  // namespace

// The form has no border and stays out of the taskbar; the hidden picture box only lends its
// picture to the menu background in Initialise.
frmTray::frmTray(Forms& forms, INotifyArea& notifyArea, IPopupMenuLibrary& menus)
    : Form(forms, u"frmTray", 0, 0), notifyArea_(notifyArea), menus_(menus) {
  BorderStyle = vbBSNone;
  ShowInTaskbar = false;
  BackColor = 0xE0E0E0;
  formIcon_ = forms.windows.CreateIcon();
  picBackground_.Picture = forms.windows.CreateIcon();
  picBackground_.Visible = false;
  AddControl(picBackground_);
}

frmTray::~frmTray() = default;

IPopupMenu& frmTray::Menu() const {
  // Every menu call passes through here, so it fails with error 91 before Initialise creates the
  // menu and after Form_Unload resets it.
  if (!mMenu) throw ZkError(91, ToUtf8(forms_.app.EXEName), "Object variable or With block variable not set");
  return *mMenu;
}

void frmTray::Notify(uint32_t message) { notifyArea_.ShellNotifyIcon(message, record_); }

// The field is zeroed first, so a shorter tip keeps no bytes of an earlier longer one; callers
// pass at most 63 text bytes, which leaves room for a terminating zero.
void frmTray::SetTipField(const std::string& ansi) {
  std::fill(record_.begin() + kTipOffset, record_.end(), uint8_t{0});
  std::copy_n(ansi.begin(), std::min(ansi.size(), kTipSize), record_.begin() + kTipOffset);
}

// Load runs before hWnd() is written into the record. The icon at offset 20 and iconHandle_ both
// start as formIcon_, so a later IconHandle call with that handle sends nothing.
void frmTray::Initialise(HWND hWndOwner) {
  owner_ = hWndOwner;
  Load();
  iconHandle_ = formIcon_;
  // Layout of the record: size at 0, window at 4, formIcon_ at 8, flags at 12, callback message at
  // 16, icon at 20 and tip from 24; handles are cut to 32 bits to fit their slots.
  record_.fill(0);
  WriteDword(record_, 0, kNotifyIconDataSize);
  WriteDword(record_, 4, static_cast<uint32_t>(hWnd()));
  WriteDword(record_, 8, static_cast<uint32_t>(formIcon_));
  WriteDword(record_, 12, NIF_MESSAGE | NIF_ICON | NIF_TIP);
  WriteDword(record_, 16, kCallbackMessage);
  WriteDword(record_, 20, static_cast<uint32_t>(iconHandle_));
  SetTipField(ToCp1252(forms_.app.FileDescription).substr(0, kTipSize - 1));
  Notify(NIM_ADD);
  // The flag is set only once NIM_ADD has returned, so Form_Unload deletes only an icon that was
  // added.
  iconAdded_ = true;
  mMenu = menus_.CreateMenu();
  mMenu->OwnerHwnd(hWndOwner);
  mMenu->BackgroundPicture(picBackground_.Picture);
  mMenu->SetupFlag(true);
  // The menu's Click callback hands the item number to RadioRule.
  mMenu->Click = [this](int32_t itemNumber) { RadioRule(itemNumber); };
  // Drawing moves each item one unit right and leaves the rest to the menu's own drawing;
  // measuring keeps the sizes the menu passes in.
  mMenu->DrawItem = [](DrawItemArgs& a) {
    a.lLeft += 1;
    a.bDoDefault = true;
  };
  mMenu->MeasureItem = [](int32_t, int32_t&, int32_t&) {};
}

// Reads the 64-byte field up to its first zero byte, or all 64 bytes when there is no zero. The
// padding spaces the setter writes lie after the zero and are never read back.
std::u16string frmTray::ToolTip() const {
  std::string field(record_.begin() + kTipOffset, record_.end());
  const size_t nul = field.find('\0');
  return FromCp1252(nul == std::string::npos ? field : field.substr(0, nul));
}

// Builds the field exactly as it would be stored: at most 63 bytes, one zero, then spaces up to
// 64. A 4-byte tip gives 4 bytes, a zero and 59 spaces. An identical field sends nothing, but the
// first call with the startup text still differs, because Initialise padded with zeros.
void frmTray::ToolTip(const std::u16string& sTip) {
  std::string field = ToCp1252(sTip).substr(0, kTipSize - 1);
  field.push_back('\0');
  field.resize(kTipSize, ' ');
  if (std::equal(field.begin(), field.end(), record_.begin() + kTipOffset,
                 [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; })) {
    return;
  }
  SetTipField(field);
  // Only NIF_TIP is set, so the shell takes just the tip from this NIM_MODIFY.
  WriteDword(record_, 12, NIF_TIP);
  Notify(NIM_MODIFY);
}

// Nothing is sent for an unchanged handle; otherwise the handle is written at offset 20 with only
// NIF_ICON set.
void frmTray::IconHandle(intptr_t hIcon) {
  if (hIcon == iconHandle_) return;
  iconHandle_ = hIcon;
  WriteDword(record_, 20, static_cast<uint32_t>(hIcon));
  WriteDword(record_, 12, NIF_ICON);
  Notify(NIM_MODIFY);
}

void frmTray::ImageList(intptr_t hIml) { Menu().ImageList(hIml); }

int32_t frmTray::AddMenuItem(const std::u16string& sCaption, const std::u16string& sKey, bool bDefault,
                             int32_t lItemData, int32_t lParentIndex, int32_t lIconIndex, bool bChecked,
                             bool bEnabled) {
  // The second argument is always empty. An index below 1 is returned as 0 and sets no default.
  const int32_t index = Menu().AddItem(sCaption, u"", lItemData, lParentIndex, lIconIndex, bChecked, bEnabled, sKey);
  if (index < 1) return 0;
  if (bDefault) Menu().ItemDefault(index, true);
  return index;
}

// A number is used as given. Numeric text in 0..0x7FFFFFFF becomes that number, and any other
// numeric text becomes 0. Other text is searched by key from item 1: the first match wins, and no
// match gives 0. For example u"3" gives 3 and u"-1" gives 0.
int32_t frmTray::MenuIndexFromKey(const MenuKey& vKey) const {
  if (const auto* n = std::get_if<int32_t>(&vKey)) return *n;
  const auto& key = std::get<std::u16string>(vKey);
  if (auto number = AsNumber(key)) {
    return *number >= 0 && *number <= 0x7FFFFFFF ? static_cast<int32_t>(*number) : 0;
  }
  for (int32_t i = 1; i <= Menu().Count(); ++i) {
    if (Menu().ItemKey(i) == key) return i;
  }
  return 0;
}

bool frmTray::ValidMenuIndex(int32_t lIndex) const { return lIndex >= 1 && lIndex <= Menu().Count(); }

// Error 9 for any index outside 1..Count, including 0 for an unknown key.
int32_t frmTray::CheckedIndex(const MenuKey& vKey) const {
  const int32_t index = MenuIndexFromKey(vKey);
  if (!ValidMenuIndex(index)) throw ZkError(9, ToUtf8(forms_.app.EXEName), "Subscript out of range");
  return index;
}

void frmTray::EnableMenuItem(int32_t lIndex, bool bState) { Menu().ItemEnabled(CheckedIndex(lIndex), bState); }

void frmTray::RemoveMenuItem(int32_t iIndex) { Menu().RemoveItem(CheckedIndex(iIndex)); }

bool frmTray::Default(const MenuKey& vKey) const { return Menu().ItemDefault(CheckedIndex(vKey)); }

void frmTray::Default(const MenuKey& vKey, bool on) { Menu().ItemDefault(CheckedIndex(vKey), on); }

bool frmTray::Checked(const MenuKey& vKey) const { return Menu().ItemChecked(CheckedIndex(vKey)); }

void frmTray::Checked(const MenuKey& vKey, bool on) {
  // Unlike the other accessors, this one swallows its errors, whether from a missing menu or a bad
  // index.
  SkipOnError([&] { Menu().ItemChecked(CheckedIndex(vKey), on); });
}

// Only the first matching pair is applied. Items other than 1-4 and 6 change nothing, and item 6
// changes only while the menu has at least six items.
void frmTray::RadioRule(int32_t item) {
  for (const auto& pair : kRadioPairs) {
    if (pair.item == item) {
      Menu().ItemChecked(pair.check, true);
      Menu().ItemChecked(pair.uncheck, false);
      return;
    }
  }
  // The show/hide item carries a check mark while the toolbar is visible.
  if (item == kShowHideItem && ValidMenuIndex(kShowHideItem)) {
    Menu().ItemChecked(kShowHideItem, forms_.windows.IsWindowVisible(owner_));
  }
}

void frmTray::CheckMenu(int32_t lIndex) {
  Menu();  // no menu: the error goes to the caller
  RadioRule(lIndex);
}

void frmTray::ShowMenu() {
  IPopupMenu& menu = Menu();
  // Flags are set on every item before each popup, so items added since the last popup get them
  // too.
  menu.PopupFlag(true);
  for (int32_t i = 1; i <= menu.Count(); ++i) menu.ItemFlag(i, true);
  if (forms_.windows.BitsPerPixel() > 8) menu.HighColorDisplay(true);
  forms_.windows.SetForegroundWindow(hWnd());
  const Point at = forms_.windows.GetCursorPos();
  // A result of 0 or less raises no MenuClick; a positive one is reported together with its key,
  // which frmZK dispatches on.
  const int32_t index = menu.ShowPopupMenu(at.x, at.y, 0, true);
  if (index > 0 && MenuClick) MenuClick(index, menu.ItemKey(index));
}

void frmTray::Form_Message(uint32_t msg, intptr_t /*wParam*/, intptr_t lParam) {
  // Only the callback message counts, and its code sits in the low word of lParam; wParam is not
  // read. Codes are unique in kDecoding, so each message raises at most one event and an unknown
  // code raises none.
  if (msg != kCallbackMessage) return;
  const auto code = static_cast<uint32_t>(lParam & 0xFFFF);
  for (const auto& d : kDecoding) {
    if (d.code != code) continue;
    switch (d.event) {
      case TrayEvent::Move:
        if (SysTrayMouseMove) SysTrayMouseMove();
        break;
      case TrayEvent::Down:
        if (SysTrayMouseDown) SysTrayMouseDown(d.button);
        break;
      case TrayEvent::Up:
        if (SysTrayMouseUp) SysTrayMouseUp(d.button);
        break;
      case TrayEvent::DoubleClick:
        if (SysTrayDoubleClick) SysTrayDoubleClick(d.button);
        break;
    }
  }
}

// The icon is deleted at most once. Dropping the menu makes every later Menu() caller get error
// 91.
void frmTray::Form_Unload(int32_t& /*cancel*/) {
  if (iconAdded_) {
    Notify(NIM_DELETE);
    iconAdded_ = false;
  }
  mMenu.reset();
}

}  // namespace zk::shell
