// The safe file writer against other writers and other users: saves at the same moment, the
// user's own files that look like temporaries, links planted in shared folders, and the mode
// of new files.
#include "base/safe_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "base/error.h"
#include "base/file_checks.h"
#include "tests/base/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using zk::testing::kOtherUser;
constexpr char kNeedsRoot[] = "needs root to give links to another user (uid 65534)";

class SafeFileTest : public zk::testing::ScratchFolderTest {
 protected:
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  std::set<std::string> Names() const {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.insert(e.path().filename().string());
    return out;
  }
  static unsigned ModeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0xFFFF;
  }
};

// Several writers replace one file at once: each save lands whole and says so, the file is
// never empty nor a mixture, and no temporary is left.
TEST_F(SafeFileTest, SavesAtOnceEachLandWholeAndTellTheTruth) {
  const fs::path target = dir_ / "b.docx";
  zk::ReplaceFile(target, std::string(100000, '0'));
  constexpr int kWriters = 6, kSaves = 40;
  std::vector<std::string> contents;
  for (int w = 0; w < kWriters; ++w) contents.push_back(std::string(100000 + w, static_cast<char>('A' + w)));
  std::atomic<bool> done{false};
  std::atomic<int> failures{0}, torn{0};
  std::thread reader([&] {
    while (!done) {
      const std::string now = Read(target);
      if (now.empty() || (now != std::string(100000, '0') &&
                          std::find(contents.begin(), contents.end(), now) == contents.end())) {
        ++torn;
      }
    }
  });
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      for (int i = 0; i < kSaves; ++i) {
        try {
          zk::ReplaceFile(target, contents[static_cast<size_t>(w)]);
        } catch (const zk::ZkError&) {
          ++failures;
        }
      }
    });
  }
  for (auto& t : writers) t.join();
  done = true;
  reader.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(torn, 0);
  EXPECT_NE(std::find(contents.begin(), contents.end(), Read(target)), contents.end());
  EXPECT_EQ(Names(), std::set<std::string>{"b.docx"});
}

// What lies beside the target under a temporary's name is the user's: it stays as it is.
TEST_F(SafeFileTest, TheUsersOwnTemporaryLookalikesStay) {
  Write(dir_ / "report.docx.tmp", "my notes");
  Write(dir_ / "victim", "precious");
  fs::create_symlink(dir_ / "victim", dir_ / "zk.reg.tmp");
  zk::ReplaceFile(dir_ / "report.docx", "new");
  zk::ReplaceFile(dir_ / "zk.reg", "settings");
  EXPECT_EQ(Read(dir_ / "report.docx"), "new");
  EXPECT_EQ(Read(dir_ / "zk.reg"), "settings");
  EXPECT_EQ(Read(dir_ / "report.docx.tmp"), "my notes");
  EXPECT_TRUE(fs::is_symlink(dir_ / "zk.reg.tmp"));
  EXPECT_EQ(Read(dir_ / "victim"), "precious");
  EXPECT_EQ(Names(), (std::set<std::string>{"report.docx", "report.docx.tmp", "victim", "zk.reg", "zk.reg.tmp"}));
}

// Links in a sticky world-writable folder are followed only as the kernel's protected_symlinks
// would: the user's own link, or one of the folder's owner; elsewhere any link.
TEST_F(SafeFileTest, LinksInStickyFoldersAreFollowedAsTheKernelWould) {
  if (::geteuid() != 0) GTEST_SKIP() << kNeedsRoot;
  struct Case {
    const char* name;
    mode_t folderMode;
    uid_t folderOwner, linkOwner;
    bool followed;
  } cases[] = {
      {"another user's link in a sticky shared folder", 01777, 0, kOtherUser, false},
      {"my own link there", 01777, 0, 0, true},
      {"the folder owner's link", 01777, kOtherUser, kOtherUser, true},
      {"another user's link in an open folder without the sticky bit", 0777, 0, kOtherUser, true},
      {"another user's link in a sticky folder others cannot write", 01755, 0, kOtherUser, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path shared = dir_ / "shared", victim = dir_ / "victim.docx", link = shared / "b.docx";
    fs::remove_all(shared);
    fs::create_directories(shared);
    Write(victim, "the victim's own");
    fs::create_symlink(victim, link);
    ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
    if (c.followed) {
      zk::ReplaceFile(link, "saved");
      EXPECT_EQ(Read(victim), "saved");
    } else {
      try {
        zk::ReplaceFile(link, "saved");
        ADD_FAILURE() << "saved through the link";
      } catch (const zk::ZkError& e) {
        EXPECT_NE(e.Description().find(link.string()), std::string::npos) << e.Description();
        EXPECT_NE(e.Description().find("another user's link"), std::string::npos) << e.Description();
      }
      EXPECT_EQ(Read(victim), "the victim's own");
      EXPECT_TRUE(fs::is_symlink(link));
    }
  }
}

// A new document follows the umask; the settings file (the default) is private; a file that
// exists keeps its mode.
TEST_F(SafeFileTest, NewFilesFollowTheUmaskOrArePrivate) {
  const mode_t old = ::umask(027);
  zk::ReplaceFile(dir_ / "doc.docx", "d", zk::NewDocumentMode());
  zk::ReplaceFile(dir_ / "zk.reg", "s");
  ::umask(old);
  EXPECT_EQ(ModeOf(dir_ / "doc.docx"), 0640u);
  EXPECT_EQ(ModeOf(dir_ / "zk.reg"), 0600u);
  ::chmod((dir_ / "doc.docx").c_str(), 0604);
  zk::ReplaceFile(dir_ / "doc.docx", "again", zk::NewDocumentMode());
  EXPECT_EQ(ModeOf(dir_ / "doc.docx"), 0604u);
}

}  // namespace
