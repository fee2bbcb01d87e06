// What the Word and Excel stand-ins share: the application's name, status bar, screen
// updating, command bars and message boxes, and the add-ins connected to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/export.h"
#include "office/command_bars.h"
#include "platform/forms.h"
#include "platform/registry.h"

namespace zk::office {

class WordApplication;
class ExcelApplication;

class ZK_HOST_API Host {
 public:
  // `forms` are the forms of the host's process: the add-ins' dialogs and message boxes.
  Host(std::u16string name, std::vector<std::u16string> barNames, platform::Forms& forms);
  virtual ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  const std::u16string& Name() const { return name_; }
  // "Word" or "Excel": the host's key below Software\Microsoft\Office.
  virtual std::u16string RegistryName() const = 0;
  virtual WordApplication* Word() { return nullptr; }
  virtual ExcelApplication* Excel() { return nullptr; }

  office::CommandBars& CommandBars() { return commandBars_; }

  // The status bar: what it shows now, and every text it was given, in order.
  const std::u16string& StatusBar() const { return statusBar_; }
  void StatusBar(std::u16string_view text);
  const std::vector<std::u16string>& StatusBarLog() const { return statusLog_; }

  bool ScreenUpdating = true;
  // The screen's mouse pointer (0 default, 11 hourglass).
  int32_t MousePointer = 0;

  // A message box titled with the application's name.
  int32_t MsgBox(const std::u16string& prompt, int32_t buttons = platform::vbOKOnly);
  platform::Forms& Forms() { return forms_; }
  // The settings store of the host's process (where the add-ins are registered and keep their
  // per-user program settings); none until the add-ins are set up.
  platform::IRegistry* Settings() const { return settings_; }
  void Settings(platform::IRegistry* registry) { settings_ = registry; }

 private:
  std::u16string name_;
  platform::Forms& forms_;
  platform::IRegistry* settings_ = nullptr;
  office::CommandBars commandBars_;
  std::u16string statusBar_;
  std::vector<std::u16string> statusLog_;
};

}  // namespace zk::office
