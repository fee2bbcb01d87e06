// A fresh folder for one test, removed afterwards (its permissions restored first), and the
// whole content of a file.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zk::platform {

inline std::string ReadFile(const std::filesystem::path& p) {
  // Binary mode keeps every byte, CRs included, so tests can compare exact file contents.
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void WriteFile(const std::filesystem::path& p, const std::string& content) {
  // The temporary stream truncates, writes and closes by the end of this statement, so the bytes
  // are on disk before the next line runs.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << content;
}

class TempFolder {
 public:
  TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the suite and test names keep apart the folders of different tests and of
    // test processes that run at once.
    path_ = std::filesystem::temp_directory_path() /
            ("zk-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    // A leftover folder of the same name is removed first, so each test starts empty.
    Remove();
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { Remove(); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  void Remove() {
    std::error_code ec;
    // symlink_status does not follow a link, so a link left at the path still counts and gets
    // removed.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path_, ec))) return;
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      // Folders a test made unreadable or unwritable get the owner's rights back so remove_all can
      // enter and empty them; links are not followed out of the folder.
      if (it->is_directory(ec) && !it->is_symlink(ec)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
      }
    }
    // The top folder may have lost its rights too.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    // Errors go into ec instead of an exception.
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path path_;
};

}  // namespace zk::platform
