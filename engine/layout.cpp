/*
 * Interprets a layout's action list, handing each action to the context's KeyOutput or to its
 * Literal entry.
 */
#include "engine/layout.h"

namespace zk::engine {

void LayoutContext::Run(std::span<const Action> actions, int32_t prevkey) {
  for (const Action& a : actions) {
    switch (a.act) {
      // Act::None ends the whole list, not just this step. Act::Script ignores its value and
      // always sends the same script.
      case Act::None: return;
      case Act::Script: Out().Send(u"%(^)"); break;
      case Act::Release: Out().ReleaseModifier(static_cast<uint16_t>(a.value)); break;
      case Act::Literal: Literal(a.value); break;
      case Act::Char: Out().SendCharW(static_cast<char16_t>(a.value)); break;
      case Act::Paste: Out().PasteUnicodeChar(static_cast<char16_t>(a.value)); break;
      case Act::Tens: Out().SendEthiopicTens(prevkey); break;
      case Act::Clip: Out().PasteViaClipboard(std::u16string(1, static_cast<char16_t>(a.value)), false); break;
    }
  }
}

}  // namespace zk::engine
