// The parts of the program that are not built yet.  Where the user reaches one (a menu or
// tray item, the choice of engine), the program says so on standard error instead of doing
// nothing.  Each entry goes when its part lands.
#pragma once

namespace zk::shell {

enum class NotBuilt { LegacyEngine, OptionsDialog };

// Prints "zk2009: <the part> is not built yet" on standard error.
void SayNotBuilt(NotBuilt part);

}  // namespace zk::shell
