#include "platform/forms.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace zk::platform {

namespace {
constexpr const char* kAnswerNames[] = {"", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};

int32_t ToPixels(int32_t twips) { return static_cast<int32_t>(std::lround(twips / static_cast<double>(kTwipsPerPixel))); }
}  // namespace

std::vector<int32_t> MsgBoxAnswers(int32_t buttons) {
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
  return answer >= 1 && answer <= vbNo ? kAnswerNames[answer] : "";
}

int32_t MsgBoxAnswerFromName(std::string_view name) {
  for (int32_t a = vbOK; a <= vbNo; ++a) {
    std::string_view n = kAnswerNames[a];
    if (n.size() == name.size() &&
        std::equal(n.begin(), n.end(), name.begin(), [](char x, char y) {
          return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        })) {
      return a;
    }
  }
  return 0;
}

int32_t MessageBoxes::MsgBox(const std::u16string& prompt, int32_t buttons, const std::u16string& title) {
  const auto offered = MsgBoxAnswers(buttons);
  int32_t wanted = standingAnswer;
  if (!answers.empty()) {
    wanted = answers.front();
    answers.pop_front();
  }
  const int32_t answer =
      std::find(offered.begin(), offered.end(), wanted) != offered.end() ? wanted : offered.front();
  shown.push_back({prompt, buttons, title, answer});
  if (onShown) onShown(shown.back());
  return answer;
}

bool Button::UserClick() {
  if (!Visible || !Enabled) return false;
  if (Click) Click();
  return true;
}

int32_t Forms::MsgBox(const std::u16string& prompt, int32_t buttons) {
  return messageBoxes.MsgBox(prompt, buttons, app.Title);
}

Form::Form(Forms& forms, std::u16string name, int32_t widthTwips, int32_t heightTwips)
    : forms_(forms), name_(std::move(name)) {
  hwnd_ = forms_.windows.CreateWindow([this](uint32_t msg, intptr_t wp, intptr_t lp) { Form_Message(msg, wp, lp); });
  forms_.windows.MoveWindow(hwnd_, {0, 0, ToPixels(widthTwips), ToPixels(heightTwips)});
}

Form::~Form() {
  if (forms_.active == this) forms_.active = nullptr;
  forms_.windows.DestroyWindow(hwnd_);
}

void Form::EnsureInitialized() {
  if (initialized_) return;
  initialized_ = true;
  Form_Initialize();
}

void Form::Load() {
  EnsureInitialized();
  if (loaded_) return;
  loaded_ = true;
  Form_Load();
}

void Form::Show(bool modal) {
  Load();
  if (!loaded_) return;  // the form unloaded itself while loading
  Visible(true);
  if (forms_.active != this) {
    forms_.active = this;
    Form_Activate();
  }
  if (modal) {
    if (modalUser) modalUser(*this);
    if (loaded_) Unload();
  }
}

void Form::Hide() { Visible(false); }

bool Form::Unload(int32_t unloadMode) {
  if (!loaded_) return true;
  int32_t cancel = 0;
  Form_QueryUnload(cancel, unloadMode);
  if (cancel) return false;
  Form_Unload(cancel);
  if (cancel) return false;
  Visible(false);
  loaded_ = false;
  return true;
}

void Form::UserActivate() {
  if (!loaded_ || !Visible() || forms_.active == this) return;
  forms_.active = this;
  Form_Activate();
}

bool Form::Visible() const { return forms_.windows.IsWindowVisible(hwnd_); }

void Form::Visible(bool on) {
  if (on) Load();
  forms_.windows.ShowWindow(hwnd_, on);
  if (!on && forms_.active == this) forms_.active = nullptr;
}

int32_t Form::Left() const { return forms_.windows.GetWindowRect(hwnd_).left * kTwipsPerPixel; }
int32_t Form::Top() const { return forms_.windows.GetWindowRect(hwnd_).top * kTwipsPerPixel; }
int32_t Form::Width() const { return forms_.windows.GetWindowRect(hwnd_).width * kTwipsPerPixel; }
int32_t Form::Height() const { return forms_.windows.GetWindowRect(hwnd_).height * kTwipsPerPixel; }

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
  if (r.width == ToPixels(twips)) return;
  r.width = ToPixels(twips);
  forms_.windows.MoveWindow(hwnd_, r);
  Form_Resize();
}

void Form::Height(int32_t twips) {
  WindowRect r = forms_.windows.GetWindowRect(hwnd_);
  if (r.height == ToPixels(twips)) return;
  r.height = ToPixels(twips);
  forms_.windows.MoveWindow(hwnd_, r);
  Form_Resize();
}

void Form::ZOrder() { forms_.windows.BringWindowToTop(hwnd_); }

void Form::PopupMenu(const MenuItem& menu, int32_t x, int32_t y) { forms_.popups.push_back({menu.Name, x, y}); }

}  // namespace zk::platform
