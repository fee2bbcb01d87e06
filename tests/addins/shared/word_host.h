// Word with the shared host objects of an add-in connected to it, for the tests of what the
// add-ins put on Word's command bars.
#pragma once

#include <string_view>

#include "addins/shared/bas_shared_code.h"
#include "office/addins.h"
#include "office/command_bars.h"
#include "office/word.h"
#include "platform/forms.h"
#include "platform/windows.h"

namespace zk::addins_shared::testing {

struct WordHost {
  platform::WindowManager windows;
  platform::MessageBoxes boxes;
  platform::App app;
  platform::Forms forms{windows, boxes, app};
  office::WordApplication word{forms};
  basSharedCode shared;
  office::AddInInstance instance{u"pParlex.WordAddIn", u"", true};

  office::CommandBar& Bar(std::u16string_view name) { return word.CommandBars().Item(name); }
};

}  // namespace zk::addins_shared::testing
