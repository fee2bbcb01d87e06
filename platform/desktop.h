// The simulated desktop a program runs on: the message loop of its user-interface thread,
// the clipboard, the keyboard and the application that has the focus.
#pragma once

#include "platform/application.h"
#include "platform/clipboard.h"
#include "platform/keyboard.h"
#include "platform/message_loop.h"

namespace zk::platform {

struct Desktop {
  MessageLoop loop;
  Clipboard clipboard;
  TextApplication app{clipboard};
  KeyboardBus keyboard{loop, app};
};

}  // namespace zk::platform
