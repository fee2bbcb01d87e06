// The running process as the system's code sees it: the path of its executable
// (GetModuleFileName) and its current folder.  The add-ins run inside the Office application,
// so for them it is Word's or Excel's executable.
#pragma once

#include <string>
#include <utility>

namespace zk::platform {

class IProcess {
 public:
  virtual ~IProcess() = default;
  // The full path of the executable, as Windows keeps it ("C:\...\WINWORD.EXE").
  virtual std::u16string ModuleFileName() const = 0;
  // The current folder, a full path.
  virtual std::u16string CurrentDirectory() const = 0;
};

class Process : public IProcess {
 public:
  Process() = default;
  Process(std::u16string moduleFileName, std::u16string currentDirectory)
      : module_(std::move(moduleFileName)), current_(std::move(currentDirectory)) {}
  std::u16string ModuleFileName() const override { return module_; }
  std::u16string CurrentDirectory() const override { return current_; }

 private:
  std::u16string module_ = u"C:\\Program Files\\Microsoft Office\\Office\\WINWORD.EXE";
  std::u16string current_ = u"C:\\Documents and Settings\\User\\My Documents";
};

}  // namespace zk::platform
