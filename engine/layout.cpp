#include "engine/layout.h"

namespace zk::engine {

void LayoutContext::Run(std::span<const Action> actions, int32_t prevkey) {
  for (const Action& a : actions) {
    switch (a.act) {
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

bool IsVowelCode(int32_t code) {
  switch (code) {
    case 18: case 22: case 23: case 24: case 30: case 47:
    case 1471: case 1473: case 1475: case 1476:
      return true;
    default:
      return false;
  }
}

}  // namespace zk::engine
