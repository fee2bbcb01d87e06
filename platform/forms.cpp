/*
 * Implements the toolkit's forms, menus and message boxes on top of an IWindowManager, whose
 * window rectangle is the only place a form's position and size are kept, in pixels. A Form adds
 * itself to its Forms when built and removes itself when destroyed, and Forms::active follows
 * activation and hiding. Size setters convert twips to pixels and send WM_SIZE, which the window
 * callback turns into Form_Resize followed by Paint. Show goes through Load, which runs Initialize
 * once first, then makes the form visible, activates and paints it. A modal Show then hands
 * control to the modal user.
 */
#include "platform/forms.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/text.h"
#include "platform/form_painter.h"

namespace zk::platform {

namespace {
constexpr const char* kAnswerNames[] = {"", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};

// Rounds to the nearest pixel, so a size does not survive a round trip: 1000 twips gives 67 px,
// which reads back as 1005 twips.
int32_t ToPixels(int32_t twips) { return static_cast<int32_t>(std::lround(twips / static_cast<double>(kTwipsPerPixel))); }
}  // namespace

std::vector<int32_t> MsgBoxAnswers(int32_t buttons) {
  // Only the low three bits choose the buttons, so icon flags do not matter: vbYesNo + vbQuestion
  // = 36, and 36 & 7 = 4 gives Yes, No; 0, 6 and 7 fall to OK.
  switch (buttons & 7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
  }
}

std::string MsgBoxAnswerName(int32_t answer) {
  // The range check keeps the index inside kAnswerNames; any other value gives an empty string.
  return answer >= 1 && answer <= vbNo ? kAnswerNames[answer] : "";
}

int32_t MsgBoxAnswerFromName(std::string_view name) {
  // Starts at vbOK, so only the seven answer names can match; "yes" returns 6.
  for (int32_t a = vbOK; a <= vbNo; ++a) {
    std::string_view n = kAnswerNames[a];
    if (n.size() == name.size() &&
        std::equal(n.begin(), n.end(), name.begin(), [](char x, char y) {
          // The casts to unsigned char keep std::tolower's argument in its defined range for
          // non-ASCII bytes.
          return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        })) {
      return a;
    }
  }
  return 0;
}

int32_t MessageBoxes::MsgBox(const std::u16string& prompt, int32_t buttons, const std::u16string& title) {
  const auto offered = MsgBoxAnswers(buttons);
  // Each box takes one scripted answer from the front of the queue. Once the queue is empty, every
  // box gets standingAnswer.
  int32_t wanted = standingAnswer;
  if (!answers.empty()) {
    wanted = answers.front();
    answers.pop_front();
  }
  const int32_t answer =
      std::find(offered.begin(), offered.end(), wanted) != offered.end() ? wanted : offered.front();
  shown.push_back({prompt, buttons, title, answer});
  // The call is recorded before onShown runs, so the callback already finds it in `shown`.
  if (onShown) onShown(shown.back());
  return answer;
}

int32_t Forms::MsgBox(const std::u16string& prompt, int32_t buttons) {
  return messageBoxes.MsgBox(prompt, buttons, app.Title);
}

Form* Forms::Find(std::u16string_view name) const {
  Form* found = nullptr;
  for (Form* f : all_) {
    // A later match replaces an earlier one only when loaded, so the last loaded form of that name
    // wins, else the first one created.
    if (f->Name() == name && (!found || f->Loaded())) found = f;
  }
  return found;
}

Form::Form(Forms& forms, std::u16string name, int32_t widthTwips, int32_t heightTwips)
    : forms_(forms), name_(std::move(name)) {
  hwnd_ = forms_.windows.CreateWindow([this](uint32_t msg, intptr_t wp, intptr_t lp) {
    // Any size change made through the setters below ends here, so Resize always runs before the
    // repaint.
    if (msg == WM_SIZE) {
      Form_Resize();
      Paint();
    } else {
      Form_Message(msg, wp, lp);
    }
  });
  forms_.windows.MoveWindow(hwnd_, {0, 0, ToPixels(widthTwips), ToPixels(heightTwips)});
  forms_.all_.push_back(this);
}

Form::~Form() {
  // Clearing `active` first means Forms never keeps a pointer to a destroyed form.
  if (forms_.active == this) forms_.active = nullptr;
  std::erase(forms_.all_, this);
  forms_.windows.DestroyWindow(hwnd_);
}

void Form::AddControl(Control& control, Control* container) {
  control.form_ = this;
  control.Container = container;
  // Container and form are reassigned on every call, but the list holds a control once, so adding
  // it again keeps its place in the paint order.
  if (std::find(controls_.begin(), controls_.end(), &control) == controls_.end()) controls_.push_back(&control);
}

Control* Form::FindControl(std::u16string_view name, int32_t index) const {
  for (Control* c : controls_) {
    if (c->Name == name && c->Index == index) return c;
  }
  return nullptr;
}

void Form::AddMenu(MenuItem& menu) {
  if (std::find(menus_.begin(), menus_.end(), &menu) == menus_.end()) menus_.push_back(&menu);
}

namespace {

// Menus nest a few levels; the walk stops at a depth no menu has, and at a cycle.
constexpr int kMenuDepth = 8;

// The item named `name` below `menu` (or `menu` itself), with the menus on the way to it.
bool FindInMenu(MenuItem* menu, std::u16string_view name, std::vector<MenuItem*>& path) {
  // A path holds at most eight menus, which also ends a walk caught in a cycle; null items are
  // skipped.
  if (!menu || path.size() >= kMenuDepth) return false;
  path.push_back(menu);
  if (menu->Name == name) return true;
  for (MenuItem* item : menu->items) {
    if (FindInMenu(item, name, path)) return true;
  }
  // Backing out of a branch that had no match leaves `path` holding only the chain that leads to
  // the item.
  path.pop_back();
  return false;
}

}  // namespace

MenuItem* Form::FindMenuItem(std::u16string_view name) const {
  for (MenuItem* m : menus_) {
    std::vector<MenuItem*> path;
    if (FindInMenu(m, name, path)) return path.back();
  }
  return nullptr;
}

bool Form::MenuItemUsable(const MenuItem& item) const {
  for (MenuItem* m : menus_) {
    std::vector<MenuItem*> path;
    // Names may repeat, so the item found must be this very object.
    if (!FindInMenu(m, item.Name, path) || path.back() != &item) continue;
    // The top menu's own Visible counts only when it is the item itself. Below it, every menu and
    // the item must be visible and enabled. For a hidden but enabled popup menu with a visible,
    // enabled item, the item is usable.
    if (path.size() == 1) return item.Visible && item.Enabled;
    for (size_t i = 1; i < path.size(); ++i) {
      if (!path[i]->Visible || !path[i]->Enabled) return false;
    }
    return path.front()->Enabled;
  }
  return false;
}

void Form::ControlToFront(Control& control) {
  const auto it = std::find(controls_.begin(), controls_.end(), &control);
  if (it == controls_.end()) return;
  controls_.erase(it);
  // The end of the list is painted last and hit-tested first, so it is on top.
  controls_.push_back(&control);
}

void Form::ActiveControl(Control* control) {
  // A control of another form is ignored; null clears the focus.
  if (!control || control->Parent() == this) active_ = control;
}

std::string Form::RenderControls() const {
  std::string out;
  for (const Control* c : controls_) {
    size_t depth = 1;
    // One level of indent per container, capped at 32 so a container cycle ends: a control inside
    // a frame gets four spaces.
    for (const Control* k = c->Container; k && depth < 32; k = k->Container) ++depth;
    out.append(2 * depth, ' ');
    out += c->KindName() + " " + ToUtf8(c->FullName());
    const std::string what = c->Describe();
    if (!what.empty()) out += ": " + what;
    if (const std::string look = c->DescribeLook(); !look.empty()) out += " [" + look + "]";
    if (!c->Visible) {
      out += " (hidden)";
    } else if (!c->Shown()) {
      out += " (hidden with its frame)";
    }
    if (!c->Enabled) {
      out += " (disabled)";
    } else if (c->Shown() && !c->Usable()) {
      out += " (disabled with its frame)";
    }
    if (c == active_) out += " (focus)";
    out += "\n";
  }
  return out;
}

std::string Form::RenderMenus() const {
  std::string out;
  for (const MenuItem* m : menus_) {
    out += "  menu " + ToUtf8(m->Name) + ":";
    for (const MenuItem* item : m->items) {
      // Only the first level of items is listed.
      if (!item) continue;
      out += " " + ToUtf8(item->Name) + " \"" + ToUtf8(item->Caption) + "\"";
      if (item->Checked) out += " (checked)";
      if (!item->Visible) out += " (hidden)";
      if (!item->Enabled) out += " (disabled)";
    }
    out += "\n";
  }
  return out;
}

std::string Form::RenderWindow() const {
  static constexpr const char* kBorders[] = {"no border", "fixed single border", "sizable border", "fixed dialog border",
                                             "fixed tool-window border", "sizable tool-window border"};
  std::string out = "  window: ";
  // A value outside 0 to 5 is printed as a number.
  out += BorderStyle >= vbBSNone && BorderStyle <= vbSizableToolWindow ? kBorders[BorderStyle] : "border " + std::to_string(BorderStyle);
  if (!HasCaptionBar()) {
    out += ", no caption bar";
  } else {
    out += BorderStyle >= vbFixedToolWindow ? ", tool-window caption" : ", caption";
    out += ControlBox ? ", close box" : ", no control box";
  }
  // Tool windows never list minimise or maximise buttons.
  if (ControlBox && HasCaptionBar() && BorderStyle < vbFixedToolWindow) {
    out += MinButton && MaxButton ? ", minimise and maximise buttons"
           : MinButton             ? ", minimise button, no maximise button"
           : MaxButton             ? ", maximise button, no minimise button"
                                   : ", no minimise or maximise button";
  }
  if (Icon != 0 && HasCaptionBar()) out += ", an icon of its own";
  out += ShowInTaskbar ? ", in the taskbar" : ", not in the taskbar";
  switch (StartUpPosition) {
    case vbStartUpManual: out += ", placed by the program"; break;
    case vbStartUpOwner: out += ", centred on its owner"; break;
    case vbStartUpScreen: out += ", centred on the screen"; break;
    default: out += ", placed by the system"; break;
  }
  out += "; back " + (BackColor ? ColourText(*BackColor) : std::string("button face"));
  out += ", fore " + (ForeColor ? ColourText(*ForeColor) : std::string("button text"));
  out += ", font " + FontText(font);
  return out + "\n";
}

std::string Form::Render() const {
  std::string out = "form " + ToUtf8(name_);
  if (!Caption.empty()) out += " \"" + ToUtf8(Caption) + "\"";
  // "not loaded" takes precedence over "hidden", and "hidden" over "shown modal".
  out += !loaded_ ? " (not loaded)" : !Visible() ? " (hidden)" : ShownModal() ? " (shown modal)" : " (shown)";
  return out + "\n" + RenderWindow() + RenderControls() + RenderMenus();
}

void Form::EnsureInitialized() {
  // Initialize runs once per object, even when the form is unloaded and loaded again.
  if (initialized_) return;
  initialized_ = true;
  Form_Initialize();
}

void Form::Load() {
  EnsureInitialized();
  if (loaded_) return;
  loaded_ = true;
  // Centring happens before Form_Load, so Load can still move the form. On a 1024 px screen (15360
  // twips) a 4800-twip form gets left (15360 - 4800) / 2 = 5280.
  if (StartUpPosition == vbStartUpOwner || StartUpPosition == vbStartUpScreen) {
    Left((forms_.ScreenWidth() - Width()) / 2);
    Top((forms_.ScreenHeight() - Height()) / 2);
  }
  Form_Load();
}

ModalEnd Form::Show(bool modal) {
  Load();
  if (!loaded_) return ModalEnd::Unloaded;  // the form unloaded itself while loading
  Visible(true);
  // Activate runs only when the form was not already the active one.
  if (forms_.active != this) {
    forms_.active = this;
    Form_Activate();
  }
  Paint();
  if (!modal) return ModalEnd::Modeless;
  ++modalDepth_;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{modalDepth_};
  // With no modal user at all, the form is closed at once.
  if (const auto& user = modalUser ? modalUser : forms_.modalUser) user(*this);
  if (!loaded_) return ModalEnd::Unloaded;
  if (!Visible()) return ModalEnd::Hidden;
  // The user closes the window; a form that refuses to close is hidden all the same, as
  // the modal loop ends here.
  Unload(vbFormControlMenu);
  if (loaded_ && Visible()) Visible(false);
  return ModalEnd::Closed;
}

void Form::Hide() { Visible(false); }

bool Form::Unload(int32_t unloadMode) {
  // A form that is not loaded gets no QueryUnload or Unload event.
  if (!loaded_) return true;
  int32_t cancel = 0;
  Form_QueryUnload(cancel, unloadMode);
  if (cancel) return false;
  Form_Unload(cancel);
  if (cancel) return false;
  // Hiding also clears Forms::active. Controls and initialized_ stay, so a later Load runs
  // Form_Load again but not Initialize.
  Visible(false);
  loaded_ = false;
  return true;
}

void Form::UserActivate() {
  // Has no effect on an unloaded, hidden or already active form.
  if (!loaded_ || !Visible() || forms_.active == this) return;
  forms_.active = this;
  Form_Activate();
}

bool Form::Visible() const { return forms_.windows.IsWindowVisible(hwnd_); }

void Form::Visible(bool on) {
  // Showing an unloaded form loads it first, with its events.
  if (on) Load();
  forms_.windows.ShowWindow(hwnd_, on);
  if (!on && forms_.active == this) forms_.active = nullptr;
}

// Read back from the pixel rectangle, so these are always multiples of 15.
int32_t Form::Left() const { return forms_.windows.GetWindowRect(hwnd_).left * kTwipsPerPixel; }
int32_t Form::Top() const { return forms_.windows.GetWindowRect(hwnd_).top * kTwipsPerPixel; }
int32_t Form::Width() const { return forms_.windows.GetWindowRect(hwnd_).width * kTwipsPerPixel; }
int32_t Form::Height() const { return forms_.windows.GetWindowRect(hwnd_).height * kTwipsPerPixel; }

// Moving sends no WM_SIZE, so no Resize event follows.
void Form::Left(int32_t twips) {
  WindowRect r = forms_.windows.GetWindowRect(hwnd_);
  r.left = ToPixels(twips);
  forms_.windows.MoveWindow(hwnd_, r);
}

void Form::Top(int32_t twips) {
  WindowRect r = forms_.windows.GetWindowRect(hwnd_);
  r.top = ToPixels(twips);
  forms_.windows.MoveWindow(hwnd_, r);
}

void Form::Width(int32_t twips) {
  WindowRect r = forms_.windows.GetWindowRect(hwnd_);
  // Compared in pixels, so a width of 67 px and a request for 1000 twips count as equal: no Resize
  // event runs.
  if (r.width == ToPixels(twips)) return;
  r.width = ToPixels(twips);
  forms_.windows.MoveWindow(hwnd_, r);
  forms_.windows.SendMessage(hwnd_, WM_SIZE, 0, 0);
}

void Form::Height(int32_t twips) {
  WindowRect r = forms_.windows.GetWindowRect(hwnd_);
  if (r.height == ToPixels(twips)) return;
  r.height = ToPixels(twips);
  forms_.windows.MoveWindow(hwnd_, r);
  forms_.windows.SendMessage(hwnd_, WM_SIZE, 0, 0);
}

void Form::Resize(int32_t widthTwips, int32_t heightTwips) {
  WindowRect r = forms_.windows.GetWindowRect(hwnd_);
  // Changing both sides sends a single WM_SIZE, so the Resize event runs once.
  if (r.width == ToPixels(widthTwips) && r.height == ToPixels(heightTwips)) return;
  r.width = ToPixels(widthTwips);
  r.height = ToPixels(heightTwips);
  forms_.windows.MoveWindow(hwnd_, r);
  forms_.windows.SendMessage(hwnd_, WM_SIZE, 0, 0);
}

void Form::ZOrder() { forms_.windows.BringWindowToTop(hwnd_); }

int32_t Form::ScaleWidth() const { return forms_.windows.GetWindowRect(hwnd_).width; }
int32_t Form::ScaleHeight() const { return forms_.windows.GetWindowRect(hwnd_).height; }

void Form::Paint() {
  COLORREF back = 0;
  // A BackColor that TranslateColor rejects falls back to the same value used when BackColor is
  // unset.
  if (!TranslateColor(BackColor.value_or(0x8000000F), back)) TranslateColor(0x8000000F, back);
  // Every paint starts from a blank canvas of the current size, so Form_Paint must redraw
  // everything each time.
  canvas.Reset(ScaleWidth(), ScaleHeight(), back);
  Form_Paint();
  // The clip is cleared so a clip left by Form_Paint does not cut off the controls.
  canvas.ClearClip();
  for (const Control* c : controls_) PaintControl(*c, canvas);
}

void Form::UserMouseDown(int32_t button, int32_t xPx, int32_t yPx) {
  // Pixels of the client area; a point outside it is an error, not a miss.
  if (xPx < 0 || yPx < 0 || xPx >= ScaleWidth() || yPx >= ScaleHeight()) {
    throw FormCommandError("the point " + std::to_string(xPx) + "," + std::to_string(yPx) + " is outside " +
                           ToUtf8(name_));
  }
  // The control on top at that point: the last one shown whose place holds it.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    Control* c = *it;
    const PixelRect r = PlaceOnForm(*c);
    if (!c->Shown() || xPx < r.left || yPx < r.top || xPx >= r.right || yPx >= r.bottom) continue;
    // The first shown control that holds the point takes the press even without a handler, so the
    // form's MouseDown fires only over an empty part of the form.
    if (auto* b = dynamic_cast<Button*>(c); b && b->MouseEnter) b->MouseEnter();
    if (auto* p = dynamic_cast<PictureBox*>(c); p && p->MouseDown && p->Usable()) p->MouseDown(button);
    return;
  }
  // Passes no shift keys.
  Form_MouseDown(button, 0, xPx, yPx);
}

// Records only the menu's name and the point; none of its items is clicked.
void Form::PopupMenu(const MenuItem& menu, int32_t x, int32_t y) { forms_.popups.push_back({menu.Name, x, y}); }

}  // namespace zk::platform
