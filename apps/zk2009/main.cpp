// zk2009: the input method.  Headless, it types the given keys as a user would, through
// the keyboard hook and the engine, and prints what the focused application received.
#include <iostream>
#include <optional>
#include <string>

#include "engine/headless_toolbar.h"
#include "engine/state.h"
#include "platform/desktop.h"
#include "platform/key_script.h"
#include "platform/text.h"

namespace {

constexpr const char* kUsage =
    "usage: zk2009 [--layout N] [--geez | --latin] [--caps] [--hex] --keys SCRIPT\n"
    "  --layout N     keyboard layout: 0 Agafari, 1 Alpas, 2 Power Geez, 3 Typewriter,\n"
    "                 4 Zanvik phonetic (default), 5 Zanvik Unicode phonetic\n"
    "  --geez         start in Geez typing (the default); --latin: start in Latin typing\n"
    "  --caps         Caps Lock on\n"
    "  --hex          print the UTF-16 code units in hex instead of the text\n"
    "  --keys SCRIPT  the keys to press, in key-script notation: ^ Ctrl, % Alt, + Shift,\n"
    "                 (...) groups, {BS} {ENTER} {LEFT} {F9} ... named keys, {{} a brace\n";

// Typing speed: virtual milliseconds between two key strokes.
constexpr int64_t kMsBetweenStrokes = 30;

int Usage(const std::string& why) {
  if (!why.empty()) std::cerr << "zk2009: " << why << "\n";
  std::cerr << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int layout = zk::engine::LayoutPhonetic;
  int mode = zk::engine::TypingGeez;
  bool caps = false, hex = false, modeGiven = false;
  std::optional<std::string> keys;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (a == "--layout") {
      const auto v = value();
      if (!v || v->size() != 1 || (*v)[0] < '0' || (*v)[0] > '5') return Usage("--layout takes 0 to 5");
      layout = (*v)[0] - '0';
    } else if (a == "--geez" || a == "--latin") {
      const int m = a == "--geez" ? zk::engine::TypingGeez : zk::engine::TypingLatin;
      if (modeGiven && m != mode) return Usage("--geez and --latin exclude each other");
      mode = m;
      modeGiven = true;
    } else if (a == "--caps") {
      caps = true;
    } else if (a == "--hex") {
      hex = true;
    } else if (a == "--keys") {
      keys = value();
      if (!keys) return Usage("--keys needs a key script");
    } else if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else {
      return Usage("unknown argument " + a);
    }
  }
  if (!keys) return Usage("nothing to type: give --keys");

  zk::platform::Desktop desktop;
  zk::engine::EngineState state;
  state.CurrentKBType = layout;
  state.CurrentTypingMode = mode;
  desktop.keyboard.SetToggled(zk::platform::vk::Capital, caps);
  zk::engine::HeadlessToolbar toolbar(state, desktop);
  toolbar.Activate();
  try {
    desktop.keyboard.UserType(zk::FromUtf8(*keys), kMsBetweenStrokes);
    desktop.loop.Advance(kMsBetweenStrokes);
  } catch (const zk::platform::KeyScriptError& e) {
    return Usage(e.what());
  }
  const std::u16string& text = desktop.app.Text();
  std::cout << (hex ? zk::HexUnits(text) : zk::ToUtf8(text)) << "\n";
  return 0;
}
