#include "base/file_checks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "base/error.h"
#include "tests/base/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using zk::testing::kOtherUser;

class FileChecksTest : public zk::testing::ScratchFolderTest {
 protected:
  // The file or folder given its mode and owner.
  void Own(const fs::path& p, mode_t mode, uid_t owner) {
    EXPECT_EQ(::chmod(p.c_str(), mode), 0);
    if (owner != ::geteuid()) {
      EXPECT_EQ(::chown(p.c_str(), owner, static_cast<gid_t>(-1)), 0);
    }
  }
  fs::path Make(const std::string& name, mode_t mode, uid_t owner, const std::string& content = "x") {
    const fs::path p = dir_ / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << content;
    Own(p, mode, owner);
    return p;
  }
  fs::path Folder(const std::string& name, mode_t mode, uid_t owner) {
    const fs::path p = dir_ / name;
    fs::create_directories(p);
    Own(p, mode, owner);
    return p;
  }
};

constexpr char kNeedsRoot[] = "needs root to give files to another user (uid 65534)";

// A check's reason against the piece of it expected; null: no reason expected.
void ExpectReason(const std::optional<std::string>& why, const char* refusal) {
  if (!refusal) {
    EXPECT_FALSE(why) << *why;
  } else {
    ASSERT_TRUE(why);
    EXPECT_NE(why->find(refusal), std::string::npos) << *why;
  }
}

TEST_F(FileChecksTest, OwnFileOnlyWhenOwnedAndWritableByNobodyElse) {
  if (::geteuid() != 0) GTEST_SKIP() << kNeedsRoot;
  const uid_t me = ::geteuid();
  struct Case {
    std::string folder;
    mode_t folderMode;
    uid_t folderOwner;
    mode_t mode;
    uid_t owner;
    const char* refusal;  // a piece of the reason, or null when the file is trusted
  } cases[] = {
      {"private", 0700, me, 0600, me, nullptr},
      {"readable", 0755, me, 0644, me, nullptr},
      {"sticky", 01777, me, 0600, me, nullptr},  // as /tmp: nobody else can replace it
      {"theirs", 0755, me, 0600, kOtherUser, "belongs to another user"},
      {"world", 0755, me, 0666, me, "may be written by other users (mode 0666)"},
      {"group", 0755, me, 0620, me, "may be written by other users (mode 0620)"},
      {"openfolder", 0777, me, 0600, me, "which other users may write (mode 0777)"},
      {"theirfolder", 0755, kOtherUser, 0600, me, "which belongs to another user (uid 65534)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const fs::path f = Make(c.folder + "/zk.reg", c.mode, c.owner);
    Folder(c.folder, c.folderMode, c.folderOwner);
    ExpectReason(zk::WhyNotOwnFile(f), c.refusal);
  }
}

TEST_F(FileChecksTest, LibraryOnlyFromTrustedOwnersInClosedFolders) {
  if (::geteuid() != 0) GTEST_SKIP() << kNeedsRoot;
  const uid_t me = ::geteuid();
  // The temporary folder's parent (/tmp) is sticky: nobody else can replace what the user
  // keeps there, so it is no reason to refuse.
  struct Case {
    std::string name;
    mode_t mode;
    uid_t owner;
    mode_t folderMode;
    uid_t folderOwner;
    const char* refusal;  // null: trusted
  } cases[] = {
      {"mine.so", 0755, me, 0755, me, nullptr},
      {"roots.so", 0755, 0, 0755, 0, nullptr},
      {"theirs.so", 0755, kOtherUser, 0755, me, "theirs.so belongs to another user (uid 65534)"},
      {"writable.so", 0777, me, 0755, me, "may be written by other users (mode 0777)"},
      {"group.so", 0775, me, 0755, me, "may be written by other users (mode 0775)"},
      {"open.so", 0755, me, 0777, me, "lib, which other users may write (mode 0777)"},
      {"sticky.so", 0755, me, 01777, me, nullptr},
      {"theirfolder.so", 0755, me, 0755, kOtherUser, "lib, which belongs to another user (uid 65534)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path lib = Make("lib/" + c.name, c.mode, c.owner);
    Folder("lib", c.folderMode, c.folderOwner);
    const auto why = zk::WhyNotTrustedLibrary(lib);
    ExpectReason(why, c.refusal);
    if (why) {
      EXPECT_EQ(why->rfind(lib.string(), 0), 0u) << *why;  // the reason names the library first
    }
    fs::remove(lib);
  }
  // A folder further up that others may write.
  Folder("up", 0777, me);
  const fs::path deep = Make("up/down/deep.so", 0755, me);
  Folder("up/down", 0755, me);
  ASSERT_TRUE(zk::WhyNotTrustedLibrary(deep));
  EXPECT_NE(zk::WhyNotTrustedLibrary(deep)->find("up, which other users may write"), std::string::npos);
  // Folders owned by root or the user and closed to others, up to the root folder.
  const fs::path trusted = fs::canonical("/proc/self/exe");
  EXPECT_FALSE(zk::WhyNotTrustedLibrary(trusted)) << *zk::WhyNotTrustedLibrary(trusted);
  // A link to an untrusted library is judged by the library.
  Folder("lib", 0755, me);
  const fs::path lib = Make("lib/theirs2.so", 0755, kOtherUser);
  const fs::path link = dir_ / "link.so";
  fs::create_symlink(lib, link);
  ASSERT_TRUE(zk::WhyNotTrustedLibrary(link));
  EXPECT_TRUE(zk::WhyNotTrustedLibrary(dir_ / "missing.so"));
}

TEST(MayFollowLink, AsTheKernelsProtectedSymlinks) {
  const uid_t me = ::geteuid();
  const uid_t other = me == kOtherUser ? kOtherUser + 1 : kOtherUser;
  const uid_t third = other + 1;
  struct Case {
    mode_t folderMode;
    uid_t folderOwner, linkOwner;
    bool follow;
  } cases[] = {
      {01777, 0, other, false},    // another user's link in /tmp
      {01777, 0, me, true},        // my own link in /tmp
      {01777, other, other, true},  // the folder's owner's link
      {01777, other, third, false},
      {0777, 0, other, true},   // not sticky
      {01775, 0, other, true},  // not world-writable
      {0755, other, third, true},
  };
  for (const Case& c : cases) {
    struct stat link {}, folder {};
    link.st_uid = c.linkOwner;
    folder.st_uid = c.folderOwner;
    folder.st_mode = S_IFDIR | c.folderMode;
    EXPECT_EQ(zk::MayFollowLink(link, folder), c.follow) << std::oct << c.folderMode << std::dec << " " << c.linkOwner;
  }
}

TEST_F(FileChecksTest, ReadsOnlyRegularFilesWithinTheLimit) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path small = Make("small", 0600, ::geteuid(), "0123456789");
  struct Case {
    fs::path file;
    uint64_t limit;
    const char* refusal;  // null: read whole
  } cases[] = {
      {"/dev/zero", 1 << 20, "not a regular file"},
      {fifo, 1 << 20, "not a regular file"},  // would block forever if it were opened for reading
      {dir_, 1 << 20, "not a regular file"},
      {small, 9, "larger than the limit of 9 bytes"},
      {small, 10, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    if (c.refusal) {
      try {
        zk::ReadRegularFile(c.file, c.limit);
        ADD_FAILURE() << "read";
      } catch (const zk::ZkError& e) {
        EXPECT_NE(e.Description().find(c.refusal), std::string::npos) << e.Description();
        EXPECT_NE(e.Description().find(c.file.string()), std::string::npos) << e.Description();
      }
    } else {
      EXPECT_EQ(zk::ReadRegularFile(c.file, c.limit), "0123456789");
    }
  }
  EXPECT_FALSE(zk::ReadRegularFile(dir_ / "missing", 10));
}

TEST(NewDocumentMode, FollowsTheUmask) {
  for (mode_t mask : {022, 077, 002, 0}) {
    const mode_t old = ::umask(mask);
    EXPECT_EQ(zk::NewDocumentMode(), 0666 & ~mask) << std::oct << mask;
    ::umask(old);
  }
}

}  // namespace
