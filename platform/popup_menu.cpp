/*
 * Simulates the tray's popup menus. Each menu registers on its library when built and leaves when
 * destroyed. Showing a menu raises DrawItem for each item and records the popup on the library. It
 * then takes the next scripted choice and resolves it to an item index, raising Click only for an
 * acceptable item.
 */
#include "platform/popup_menu.h"

#include <algorithm>

#include "base/error.h"
#include "base/text.h"

namespace zk::platform {

namespace {
constexpr int32_t kSubscriptOutOfRange = 9;
constexpr int32_t kCannotCreateObject = 429;
}  // namespace

PopupMenuLibrary::~PopupMenuLibrary() {
  // Clearing the back pointer keeps a surviving menu's destructor and popups away from the freed
  // library.
  for (PopupMenu* m : menus_) m->lib_ = nullptr;  // menus may outlive the library
}

std::unique_ptr<IPopupMenu> PopupMenuLibrary::CreateMenu() {
  if (!installed) throw ZkError(kCannotCreateObject, "zkMenu", "ActiveX component can't create object");
  return std::make_unique<PopupMenu>(*this);
}

PopupMenu::PopupMenu(PopupMenuLibrary& lib) : lib_(&lib) { lib.menus_.push_back(this); }

PopupMenu::~PopupMenu() {
  if (lib_) std::erase(lib_->menus_, this);
}

PopupMenuItem& PopupMenu::At(int32_t index) {
  // Indexes are 1-based: with three items, 1 to 3 are valid, while 0 or 4 raise error 9.
  if (index < 1 || index > Count()) throw ZkError(kSubscriptOutOfRange, "zkMenu", "Subscript out of range");
  return items_[static_cast<size_t>(index - 1)];
}

const PopupMenuItem& PopupMenu::At(int32_t index) const { return const_cast<PopupMenu*>(this)->At(index); }

int32_t PopupMenu::AddItem(const std::u16string& caption, const std::u16string& help, int32_t itemData,
                           int32_t parentIndex, int32_t iconIndex, bool checked, bool enabled,
                           const std::u16string& key) {
  PopupMenuItem item;
  item.caption = caption;
  item.help = help;
  item.key = key;
  item.itemData = itemData;
  item.parentIndex = parentIndex;
  item.iconIndex = iconIndex;
  item.checked = checked;
  item.enabled = enabled;
  items_.push_back(std::move(item));
  // The new item is appended last, so its index equals the new count.
  return Count();
}

void PopupMenu::RemoveItem(int32_t index) {
  (void)At(index);
  items_.erase(items_.begin() + (index - 1));
}

int32_t PopupMenu::ShowPopupMenu(int32_t x, int32_t y, int32_t /*flags*/, bool /*rightButton*/) {
  for (int32_t i = 1; i <= Count(); ++i) {
    DrawItemArgs a;
    a.lMenuIndex = i;
    a.bChecked = items_[static_cast<size_t>(i - 1)].checked;
    a.bDisabled = !items_[static_cast<size_t>(i - 1)].enabled;
    if (DrawItem) DrawItem(a);
    // Remembers the left edge the DrawItem handler set, which stays 0 when there is no handler.
    items_[static_cast<size_t>(i - 1)].drawnLeft = a.lLeft;
  }
  std::u16string choice;
  if (lib_) {
    lib_->shown.push_back({{x, y}, items_});
    if (!lib_->choices.empty()) {
      choice = lib_->choices.front();
      lib_->choices.pop_front();
    }
  }
  int32_t index = 0;
  if (!choice.empty()) {
    // Up to nine digits are read as an index, which keeps stoi in range, so "02" gives item 2. Any
    // other text is looked up as a key, and the first matching item wins.
    if (choice.size() <= 9 &&
        std::all_of(choice.begin(), choice.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
      index = std::stoi(ToUtf8(choice));
    } else {
      for (int32_t i = 1; i <= Count() && index == 0; ++i) {
        if (items_[static_cast<size_t>(i - 1)].key == choice) index = i;
      }
    }
  }
  // Only an enabled item that is not a separator can be chosen.
  if (index < 1 || index > Count() || !items_[static_cast<size_t>(index - 1)].enabled ||
      items_[static_cast<size_t>(index - 1)].caption == u"-") {
    // A refused choice is recorded, but a dismissal is not.
    if (!choice.empty() && lib_) lib_->refused.push_back(choice);
    return 0;
  }
  if (Click) Click(index);
  return index;
}

}  // namespace zk::platform
