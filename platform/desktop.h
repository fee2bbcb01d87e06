// The simulated desktop a program runs on: the message loop of its user-interface thread,
// the clipboard, the keyboard, the application the user types in and the keyboard focus,
// which the application has until another window on the desktop takes it.
#pragma once

#include "platform/application.h"
#include "platform/clipboard.h"
#include "platform/focus.h"
#include "platform/keyboard.h"
#include "platform/message_loop.h"

namespace zk::platform {

struct Desktop {
  MessageLoop loop;
  Clipboard clipboard;
  TextApplication app{clipboard};
  InputFocus focus{app};
  KeyboardBus keyboard{loop, focus};
};

}  // namespace zk::platform
