// The headless forms toolkit: forms with their events (Initialize, Load, Activate, Resize,
// QueryUnload, Unload), Show (modeless or modal) and Hide, geometry in twips (15 to a pixel)
// kept by the window manager, topmost; the controls on them (platform/controls.h), found by
// name, and a text rendering of a form; menus with checked and enabled items; message boxes
// with scripted answers; App, Screen and End.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/export.h"
#include "platform/controls.h"
#include "platform/windows.h"

namespace zk::platform {

inline constexpr int32_t kTwipsPerPixel = 15;

// Window states.
inline constexpr int32_t vbNormal = 0, vbMinimized = 1, vbMaximized = 2;

// A window's border (BorderStyle): none, a fixed single line, sizable, a fixed dialog frame, a
// tool window's fixed or sizable frame (a thin caption bar).
inline constexpr int32_t vbBSNone = 0, vbFixedSingle = 1, vbSizable = 2, vbFixedDialog = 3, vbFixedToolWindow = 4,
                         vbSizableToolWindow = 5;
// Where a window appears when it is loaded (StartUpPosition): where it is put, centred on its
// owner (headless, no window owns a form: on the screen), centred on the screen, where the
// system puts new windows (the stand-in leaves it where it is).
inline constexpr int32_t vbStartUpManual = 0, vbStartUpOwner = 1, vbStartUpScreen = 2, vbStartUpWindowsDefault = 3;

// MsgBox buttons, icons and answers.
inline constexpr int32_t vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3,
                         vbYesNo = 4, vbRetryCancel = 5;
inline constexpr int32_t vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64;
inline constexpr int32_t vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6,
                         vbNo = 7;

// The answers a message box with these buttons offers, the first being its default.
ZK_HOST_API std::vector<int32_t> MsgBoxAnswers(int32_t buttons);
// "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"; and back (case ignored, 0 if none).
ZK_HOST_API std::string MsgBoxAnswerName(int32_t answer);
ZK_HOST_API int32_t MsgBoxAnswerFromName(std::string_view name);

struct MsgBoxCall {
  std::u16string prompt;
  int32_t buttons = 0;
  std::u16string title;
  int32_t answer = 0;
};

class IMessageBoxes {
 public:
  virtual ~IMessageBoxes() = default;
  virtual int32_t MsgBox(const std::u16string& prompt, int32_t buttons, const std::u16string& title) = 0;
};

// The user in front of the message boxes: answers in the order scripted (an answer the box
// does not offer, or none left, takes the box's first button), and a record of every box.
class ZK_HOST_API MessageBoxes : public IMessageBoxes {
 public:
  int32_t MsgBox(const std::u16string& prompt, int32_t buttons, const std::u16string& title) override;
  std::deque<int32_t> answers;
  // Used when no scripted answer is left: the answer for every further box, if it offers it.
  int32_t standingAnswer = 0;
  std::vector<MsgBoxCall> shown;
  std::function<void(const MsgBoxCall&)> onShown;
};

// End: the program stops at once.  Not an error: nothing that skips failing statements
// catches it; the program's driver does.
struct ProgramEnd {};

// The running program (App) and the screen it runs on.
struct App {
  std::u16string Path;             // the program folder
  std::u16string EXEName = u"ZK2009";
  std::u16string Title = u"ZK2009";
  std::u16string FileDescription;  // from the version information
  bool PrevInstance = false;
  bool ended = false;
  [[noreturn]] void End() {
    ended = true;
    throw ProgramEnd{};
  }
};

class MenuItem {
 public:
  MenuItem(std::u16string name, std::u16string caption) : Name(std::move(name)), Caption(std::move(caption)) {}
  std::u16string Name, Caption;
  bool Checked = false, Enabled = true, Visible = true;
  std::function<void()> Click;
  std::vector<MenuItem*> items;
};

class Form;

// How Unload was asked for (the QueryUnload event's UnloadMode).
inline constexpr int32_t vbFormControlMenu = 0, vbFormCode = 1;

// How a Show ended: at once for a modeless one; a modal one when the form hid itself (and stays loaded, for its caller to read),
// unloaded itself, or the user closed its window with the close button.
enum class ModalEnd { Modeless, Hidden, Unloaded, Closed };

// The forms of one program: its App, the message boxes, the window manager and which form
// is active.
class ZK_HOST_API Forms {
 public:
  Forms(IWindowManager& windows, IMessageBoxes& messageBoxes, App& app)
      : windows(windows), messageBoxes(messageBoxes), app(app) {}
  IWindowManager& windows;
  IMessageBoxes& messageBoxes;
  App& app;
  Form* active = nullptr;
  // A message box; its title is App.Title.
  int32_t MsgBox(const std::u16string& prompt, int32_t buttons = vbOKOnly);
  int32_t ScreenWidth() const { return windows.ScreenWidthPx() * kTwipsPerPixel; }
  int32_t ScreenHeight() const { return windows.ScreenHeightPx() * kTwipsPerPixel; }
  // The user activates another program's window: no form of this program is active.
  void FocusElsewhere() { active = nullptr; }
  // Popup menus shown with Form::PopupMenu: the menu's name and the point, in form twips.
  struct Popup {
    std::u16string menu;
    int32_t x, y;
  };
  std::vector<Popup> popups;
  // The user in front of a modal form: runs while the form is shown modally (Form::modalUser
  // of the form itself comes first).  What it leaves shown, the user closes.
  std::function<void(Form&)> modalUser;
  // The forms that exist now, in the order they were created; a form by its name (the loaded
  // one when several share it), or none.
  const std::vector<Form*>& All() const { return all_; }
  Form* Find(std::u16string_view name) const;

 private:
  friend class Form;
  std::vector<Form*> all_;
};

class ZK_HOST_API Form {
 public:
  Form(Forms& forms, std::u16string name, int32_t widthTwips, int32_t heightTwips);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::u16string& Name() const { return name_; }
  HWND hWnd() const { return hwnd_; }
  bool Loaded() const { return loaded_; }
  void Load();
  // Loads when needed, makes the form visible and activates it.  A modal form runs until it
  // is hidden or unloaded: headless, the modal loop hands control to the modal user
  // (`modalUser`, else the forms' one); a form still shown when the user is done is closed
  // as with its close button.  The result tells how a modal form ended.
  ModalEnd Show(bool modal = false);
  void Hide();
  // QueryUnload then Unload; either may cancel.  Returns whether the form was unloaded.
  bool Unload(int32_t unloadMode = vbFormCode);
  // The user brings the form to the front: Activate when it was not the active form.
  void UserActivate();
  bool Visible() const;
  void Visible(bool on);
  int32_t Left() const;
  int32_t Top() const;
  int32_t Width() const;
  int32_t Height() const;
  void Left(int32_t twips);
  void Top(int32_t twips);
  void Width(int32_t twips);
  void Height(int32_t twips);
  // The user drags the window's frame to a new size: the window takes it at once and the
  // form's Resize event runs once (nothing when the size is the same).
  void Resize(int32_t widthTwips, int32_t heightTwips);
  // Brings the window to the top of the z-order.
  void ZOrder();
  // Repaints the form now (Paint).
  void Refresh() { Paint(); }
  // The form's picture: its client area in its background colour, what its Paint event
  // draws, its controls on top.  Painted when it is shown, resized or refreshed.
  void Paint();
  Canvas canvas;
  // The client area in pixels (the stand-in's windows have no frame of their own).
  int32_t ScaleWidth() const;
  int32_t ScaleHeight() const;
  // The user presses a mouse button at a point of the client area (pixels): the control
  // there gets it (a picture box its MouseDown), else the form's MouseDown.  1 left, 2 right.
  void UserMouseDown(int32_t button, int32_t xPx, int32_t yPx);
  // vbNormal, vbMinimized or vbMaximized.
  int32_t WindowState = 0;
  // The form's colours (none: the system's button face and button text) and font.
  std::optional<int64_t> BackColor, ForeColor;
  Font font;
  // The window's frame: its border, the control box (the system menu and close button), the
  // minimise and maximise buttons; whether the taskbar shows it; where it appears.  Without a
  // border, or without a caption and a control box, it has no caption bar.
  int32_t BorderStyle = vbSizable;
  bool ControlBox = true, MinButton = true, MaxButton = true;
  bool ShowInTaskbar = true;
  // The small icon in its caption bar (an icon handle); 0: none of its own.
  intptr_t Icon = 0;
  int32_t StartUpPosition = vbStartUpWindowsDefault;
  bool HasCaptionBar() const { return BorderStyle != vbBSNone && (!Caption.empty() || ControlBox); }
  void PopupMenu(const MenuItem& menu, int32_t x, int32_t y);

  std::function<void(Form&)> modalUser;
  bool ShownModal() const { return modalDepth_ > 0; }
  // The form has the keyboard now: keys a user types while it is shown modally are typed
  // into it (the command line's --keys are then aimed at it).
  virtual bool TakesKeys() const { return false; }

  std::u16string Caption;
  // The controls on the form, in the order added (the tab order of the rendering).
  const std::vector<Control*>& Controls() const { return controls_; }
  // A control by its name and its index in a control array (-1: a control on its own).
  Control* FindControl(std::u16string_view name, int32_t index = -1) const;
  // An item of the form's menus by its name (a menu itself included), or none.
  MenuItem* FindMenuItem(std::u16string_view name) const;
  // Whether a user can reach a menu item: it and the menus it sits in are visible and
  // enabled; a menu that is not visible itself is a popup menu, reached where it pops up.
  bool MenuItemUsable(const MenuItem& item) const;
  Control* ActiveControl() const { return active_; }
  // Puts a control of the form at the front of the z-order.
  void ControlToFront(Control& control);
  void ActiveControl(Control* control);
  // A readable text rendering: the form, then its controls in order with their captions and
  // values, which are hidden or disabled, inside their frames.  A form may show more.
  virtual std::string Render() const;

 protected:
  // Puts a control on the form (inside `container` when given, a control of this form).
  void AddControl(Control& control, Control* container = nullptr);
  // Gives the form a menu (a menu bar's or a popup menu), with its items.
  void AddMenu(MenuItem& menu);
  // The lines of the controls, then the menus, as Render gives them; the line of the window's
  // frame, colours and font.
  std::string RenderControls() const;
  std::string RenderWindow() const;
  std::string RenderMenus() const;

  virtual void Form_Initialize() {}
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_QueryUnload(int32_t& /*cancel*/, int32_t /*unloadMode*/) {}
  virtual void Form_Unload(int32_t& /*cancel*/) {}
  virtual void Form_Resize() {}
  // Draws on the form's canvas, over its background, under its controls.
  virtual void Form_Paint() {}
  // A mouse button pressed on the form where no control is (x, y in pixels).
  virtual void Form_MouseDown(int32_t /*button*/, int32_t /*shift*/, double /*x*/, double /*y*/) {}
  // A message sent to the form's window that the toolkit does not handle itself.
  virtual void Form_Message(uint32_t /*msg*/, intptr_t /*wParam*/, intptr_t /*lParam*/) {}

  Forms& forms_;

 private:
  void EnsureInitialized();
  std::u16string name_;
  HWND hwnd_ = 0;
  bool initialized_ = false;
  bool loaded_ = false;
  int modalDepth_ = 0;
  WindowRect design_;
  std::vector<Control*> controls_;
  std::vector<MenuItem*> menus_;
  Control* active_ = nullptr;
};

}  // namespace zk::platform
