// basSharedCode: the host objects of an office add-in and its command-bar button routines.
//
// Built into the three add-in libraries: ZK2004W (Word), ZK2004E (Excel) and ZK2004F (find and
// replace).  Each library keeps one basSharedCode for its process; its add-in class sets the
// three host variables at every connection (they are never cleared) and places its buttons with
// AddBarButton.
//
// Every routine here skips what fails (an unknown bar, a button that cannot be added) and
// reports nothing: a failure leaves a button missing and the result holds nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "office/addins.h"
#include "office/command_bars.h"
#include "office/host.h"
#include "base/error.h"

namespace zk::addins_shared {

// The Word add-in's Convert Text buttons: one tag and caption on the "Tools" bar and on every
// context bar.
inline constexpr std::u16string_view kConvertTextTag = u"ConvertText";
inline constexpr std::u16string_view kConvertTextCaption = u"Convert Text (Zanvik)";

class ZK_HOST_API basSharedCode {
 public:
  // The Application given to the connect event: reaches CommandBars.
  office::Host* oApp = nullptr;
  // The same Application: each command takes the typed Word or Excel application from it.
  office::Host* oHost = nullptr;
  // The add-in instance given to the connect event (a copy: the host owns the instance).  Its
  // ProgId builds every button's action.
  std::optional<office::AddInInstance> oAddInInst;

  // Keeps the connection's objects (step one of every add-in's AddInInstance_OnConnection).
  void SetHost(office::Host& application, const office::AddInInstance& addInInst);

  // The button with this tag on the bar, found again, or a new button (before the position
  // `before`, 1-based, when it is not 0, else at the end) with caption, tag and the action
  // "!<ProgId>".  A button that is found is returned untouched.  Nothing (null) when the bar
  // does not exist or the button cannot be added.
  office::ControlPtr AddBarButton(std::u16string_view barName, std::u16string_view tag,
                                  std::u16string_view caption, int16_t before);
  // The Convert Text button of a bar: as AddBarButton, always added at the end, and a button
  // that is found gets its tag and action written again (its caption stays).
  office::ControlPtr AddConvertButton(std::u16string_view barName);
  // Deletes the control captioned "Convert Text (Zanvik)" from the "Tools" bar, if there is
  // one; the other bars' buttons stay.
  void RemoveConvertButton();
  // "Error :<description> (<number>)" with an OK button, titled "Error in <application>".
  void ShowErrorMessage(const ZkError& error);
  // The letters of a worksheet column by its number: "A" to "Z" for 1 to 26 (the character of
  // code number + 64), then "AA", "AB" ... up to "XFD" for 16384, Excel's last column.  Any
  // other number: error 5, "Invalid procedure call or argument".
  static std::u16string ColumnLetter(int32_t lColumn);

 private:
  // The action of this add-in's buttons; nothing when no add-in instance is known.
  std::optional<std::u16string> ButtonAction() const;
};

// The classes a library built with these sources registers: its add-in class, then the public
// classes of the sort and conversion modules.  Each library has class ids of its own:
// "{3E1A6C20-7B2F-4D0E-9A51-2004000000" + the library's letter + the class's number + "}", the
// add-in class number 1.  `addIn.clsid` is filled in here.
ZK_HOST_API std::vector<office::AddInRegistration> LibraryClasses(char16_t libraryLetter, office::AddInRegistration addIn);

}  // namespace zk::addins_shared
