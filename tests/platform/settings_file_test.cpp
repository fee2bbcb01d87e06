// The settings file on disk: links, modes, read-only files and folders, stale temporaries,
// the registry's limits, and several writers of one file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "base/error.h"
#include "platform/instance_lock.h"
#include "platform/registry.h"
#include "base/safe_file.h"
#include "base/text.h"
#include "tests/platform/temp_folder.h"

namespace zk::platform {
namespace {

namespace fs = std::filesystem;

// A minimal valid settings file with one value. Cases that start from an existing file plant it,
// so they can check that its value is kept.
constexpr char kOld[] =
    "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\VELKOR\\ZK2009]\n\"Old\"=\"1\"\n";

// REG_SZ data with its terminating NUL, the form values are stored and compared in.
RegValue Text(const std::string& s) { return {REG_SZ, s + std::string(1, '\0')}; }

// Gives the permission bits, including setuid, setgid and sticky. stat follows links, so a link
// reports its target's mode.
unsigned ModeOf(const fs::path& p) {
  struct stat st {};
  // 0xFFFF when stat fails. No mode can equal it, so a missing file fails every mode check instead
  // of passing one.
  return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0xFFFF;
}

bool Holds(const fs::path& p, const std::string& what) { return ReadFile(p).find(what) != std::string::npos; }

// Whether a temporary of the writer ("<file>.tmp-XXXXXX") is left beside the file.
bool TemporaryLeft(const fs::path& file) {
  // rfind with position 0 is a prefix test. Only the file's own folder is searched.
  const std::string prefix = file.filename().string() + ".tmp-";
  for (const auto& e : fs::directory_iterator(file.parent_path())) {
    if (e.path().filename().string().rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// Each case plants its things in a fresh folder around the settings file "registry.reg", then a
// registry is bound to that name and one value is written.  A refused case must throw at the
// binding, with a message naming the file, and change nothing.
struct FileCase {
  // Shown by SCOPED_TRACE, so a failure names its case.
  const char* name;
  std::function<void(const TempFolder&)> plant;
  const char* refusal;  // a part of the message; nullptr: accepted
  // Runs after owner permissions on the folder are restored, so it can read what the case left.
  std::function<void(const TempFolder&)> check;
};

TEST(SettingsFile, LinksModesAndReadOnlyFilesAndFolders) {
  // Writes kOld and then sets the exact mode, so the test starts from a known mode.
  const auto plantOld = [](const TempFolder& t, unsigned mode) {
    WriteFile(t / "registry.reg", kOld);
    fs::permissions(t / "registry.reg", static_cast<fs::perms>(mode));
  };
  // An accepted write must contain the new value and leave no temporary.
  const auto writtenTo = [](const fs::path& p) {
    EXPECT_TRUE(Holds(p, "\"New\"=\"2\"")) << p;
    EXPECT_FALSE(TemporaryLeft(p)) << "temporary left beside " << p;
  };
  const std::vector<FileCase> cases = {
      {"a new file is private", [](const TempFolder&) {}, nullptr,
       [&](const TempFolder& t) {
         writtenTo(t / "registry.reg");
         // A file the registry creates itself gets mode 0600, owner read and write only.
         EXPECT_EQ(ModeOf(t / "registry.reg"), 0600u);
       }},
      {"a private file stays private", [&](const TempFolder& t) { plantOld(t, 0600); }, nullptr,
       [&](const TempFolder& t) {
         writtenTo(t / "registry.reg");
         EXPECT_TRUE(Holds(t / "registry.reg", "\"Old\"=\"1\""));
         EXPECT_EQ(ModeOf(t / "registry.reg"), 0600u);
       }},
      {"a shared file keeps its mode", [&](const TempFolder& t) { plantOld(t, 0640); }, nullptr,
       [&](const TempFolder& t) { EXPECT_EQ(ModeOf(t / "registry.reg"), 0640u); }},
      {"a link named like a temporary is neither followed nor removed",
       [](const TempFolder& t) {
         WriteFile(t / "victim", "precious");
         // A symlink at the plain ".tmp" name, pointing at another file. The writer's temporaries
         // carry a suffix after ".tmp-", so this link must be neither written through nor deleted.
         fs::create_symlink(t / "victim", t / "registry.reg.tmp");
       },
       nullptr,
       [&](const TempFolder& t) {
         writtenTo(t / "registry.reg");
         EXPECT_EQ(ReadFile(t / "victim"), "precious");
         EXPECT_TRUE(fs::is_symlink(t / "registry.reg.tmp"));
       }},
      {"the user's own registry.reg.tmp stays as it is",
       [](const TempFolder& t) { WriteFile(t / "registry.reg.tmp", "my own notes"); }, nullptr,
       [&](const TempFolder& t) {
         writtenTo(t / "registry.reg");
         EXPECT_EQ(ReadFile(t / "registry.reg.tmp"), "my own notes");
       }},
      {"a settings file that is a link is written through",
       [](const TempFolder& t) {
         fs::create_directories(t / "real");
         WriteFile(t / "real" / "settings.reg", kOld);
         fs::permissions(t / "real" / "settings.reg", static_cast<fs::perms>(0600));
         // A relative link target resolves from the link's folder, here "real/settings.reg".
         fs::create_symlink("real/settings.reg", t / "registry.reg");
       },
       nullptr,
       [&](const TempFolder& t) {
         // Writing through keeps the link itself a link, updates the target, and keeps the
         // target's 0600 mode.
         EXPECT_TRUE(fs::is_symlink(t / "registry.reg"));
         writtenTo(t / "real" / "settings.reg");
         EXPECT_TRUE(Holds(t / "real" / "settings.reg", "\"Old\"=\"1\""));
         EXPECT_EQ(ModeOf(t / "real" / "settings.reg"), 0600u);
       }},
      {"a link to a missing file creates it",
       [](const TempFolder& t) { fs::create_symlink("made.reg", t / "registry.reg"); }, nullptr,
       [&](const TempFolder& t) {
         EXPECT_TRUE(fs::is_symlink(t / "registry.reg"));
         // A dangling link makes the registry create the target it names, with a private mode.
         writtenTo(t / "made.reg");
         EXPECT_EQ(ModeOf(t / "made.reg"), 0600u);
       }},
      {"a read-only file is refused", [&](const TempFolder& t) { plantOld(t, 0444); }, "the file is read-only",
       [](const TempFolder& t) { EXPECT_EQ(ModeOf(t / "registry.reg"), 0444u); }},
      {"a link to a read-only file is refused",
       [](const TempFolder& t) {
         WriteFile(t / "target.reg", kOld);
         fs::permissions(t / "target.reg", static_cast<fs::perms>(0400));
         // A link to a 0400 file is refused, which shows the mode is judged on the target and not
         // on the link.
         fs::create_symlink("target.reg", t / "registry.reg");
       },
       "the file is read-only", [](const TempFolder& t) { EXPECT_EQ(ReadFile(t / "target.reg"), kOld); }},
      {"a read-only folder is refused",
       [&](const TempFolder& t) {
         plantOld(t, 0600);
         // A 0555 folder with a writable 0600 file inside is still refused at binding.
         fs::permissions(t.Path(), static_cast<fs::perms>(0555));
       },
       "is read-only", [](const TempFolder&) {}},
      {"a folder in place of the file is refused",
       [](const TempFolder& t) { fs::create_directories(t / "registry.reg"); }, "not a plain file",
       [](const TempFolder& t) { EXPECT_TRUE(fs::is_directory(t / "registry.reg")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder t;
    c.plant(t);
    // Captured before binding so a refused case can prove the file did not change.
    const std::string before = ReadFile(t / "registry.reg");
    Registry r;
    if (c.refusal) {
      try {
        r.BindFile(t / "registry.reg");
        ADD_FAILURE() << "accepted";
      } catch (const ZkError& e) {
        EXPECT_NE(e.Description().find(c.refusal), std::string::npos) << e.Description();
        // The message must also name a path inside the test's folder.
        EXPECT_NE(e.Description().find(t.Path().string()), std::string::npos) << e.Description();
      }
      EXPECT_FALSE(r.File());
      EXPECT_EQ(ReadFile(t / "registry.reg"), before);
      // A refusal must leave no temporary behind either.
      EXPECT_FALSE(TemporaryLeft(t / "registry.reg"));
    } else {
      r.BindFile(t / "registry.reg");
      r.Put(HKEY_CURRENT_USER, u"Software\\VELKOR\\ZK2009", u"New", Text("2"));
      // An accepted case must end with no recorded write failure.
      EXPECT_FALSE(r.WriteFailure());
    }
    // Adds owner permissions without removing others. This lets check and TempFolder's cleanup
    // enter the folder again after the read-only-folder case.
    fs::permissions(t.Path(), fs::perms::owner_all, fs::perm_options::add);
    c.check(t);
  }
}

// The file was writable when bound and turned 0444 afterwards. The next Put must throw naming the
// file, keep the old value in memory, leave the file as it was and record a WriteFailure.
TEST(SettingsFile, AFileMadeReadOnlyWhileBoundRefusesTheChangeAndSaysSo) {
  TempFolder t;
  Registry r;
  r.BindFile(t / "registry.reg");
  r.Put(HKEY_CURRENT_USER, u"A", u"v", Text("1"));
  fs::permissions(t / "registry.reg", static_cast<fs::perms>(0444));
  const std::string before = ReadFile(t / "registry.reg");
  try {
    r.Put(HKEY_CURRENT_USER, u"A", u"v", Text("2"));
    ADD_FAILURE() << "written";
  } catch (const ZkError& e) {
    EXPECT_NE(e.Description().find((t / "registry.reg").string() + ": the file is read-only"), std::string::npos)
        << e.Description();
  }
  // The refused "2" is undone: memory still holds "1".
  EXPECT_EQ(r.Peek(HKEY_CURRENT_USER, u"A", u"v")->data, Text("1").data);
  EXPECT_EQ(ReadFile(t / "registry.reg"), before);
  ASSERT_TRUE(r.WriteFailure());
}

// --- the limits of names and depth -------------------------------------------------------

std::u16string DeepPath(size_t depth, size_t nameLength) {
  // Builds depth names of nameLength characters each, one letter cycling through a to z, joined by
  // backslashes. For example, DeepPath(3, 2) gives "aa\bb\cc", and any result has depth *
  // nameLength + depth - 1 characters.
  std::u16string path;
  for (size_t i = 0; i < depth; ++i) {
    if (i) path += u'\\';
    path += std::u16string(nameLength, static_cast<char16_t>(u'a' + i % 26));
  }
  return path;
}

TEST(SettingsFile, KeyDepthAndNameLengthsAreBoundedAsInWindows) {
  TempFolder t;
  Registry r;
  r.BindFile(t / "registry.reg");
  // At the limits: 512 keys of 255 characters below a root, a value name of 16383.
  const std::u16string deepest = DeepPath(kMaxKeyDepth, kMaxKeyNameLength);
  r.Put(HKEY_CURRENT_USER, deepest, std::u16string(kMaxValueNameLength, u'v'), Text("x"));
  HKEY k = 0;
  EXPECT_EQ(r.RegCreateKeyExA(HKEY_CURRENT_USER, deepest, KEY_SET_VALUE, k), ERROR_SUCCESS);
  EXPECT_EQ(r.RegSetValueExA(k, std::u16string(kMaxValueNameLength + 1, u'v'), REG_SZ, "y"), ERROR_INVALID_PARAMETER);
  r.RegCloseKey(k);
  // Written once, not once for every parent: one key line of about 131,000 bytes.
  EXPECT_LT(fs::file_size(t / "registry.reg"), 160000u);
  Registry again;
  again.BindFile(t / "registry.reg");
  // A second registry reads the deepest key and the longest value name back from the file.
  EXPECT_TRUE(again.Peek(HKEY_CURRENT_USER, deepest, std::u16string(kMaxValueNameLength, u'v')));

  // Past them: refused, nothing written.
  const std::string before = ReadFile(t / "registry.reg");
  // One key too many, a name one character too long, a line break or an unpaired surrogate are
  // each refused with ERROR_INVALID_PARAMETER.
  EXPECT_EQ(r.RegCreateKeyExA(HKEY_CURRENT_USER, DeepPath(kMaxKeyDepth + 1, 1), KEY_SET_VALUE, k), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(r.RegCreateKeyExA(HKEY_CURRENT_USER, DeepPath(1, kMaxKeyNameLength + 1), KEY_SET_VALUE, k),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(r.RegCreateKeyExA(HKEY_CURRENT_USER, u"line\nbreak", KEY_SET_VALUE, k), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(r.RegCreateKeyExA(HKEY_CURRENT_USER, u"lone \xD800 surrogate", KEY_SET_VALUE, k), ERROR_INVALID_PARAMETER);
  // Put reports the refusal by throwing instead of returning a code.
  EXPECT_THROW(r.Put(HKEY_CURRENT_USER, DeepPath(20000, 1), u"v", Text("x")), ZkError);
  // None of the refusals above reached the file.
  EXPECT_EQ(ReadFile(t / "registry.reg"), before);
  EXPECT_EQ(r.OpenHandles(), 0u);
}

TEST(SettingsFile, AFilePastTheLimitsIsRefusedWithItsLine) {
  const std::string header = "Windows Registry Editor Version 5.00\n\n";
  auto keyLine = [](const std::u16string& path) { return "[HKEY_CURRENT_USER\\" + ToUtf8(path) + "]\n"; };
  const std::vector<std::tuple<std::string, std::string>> cases = {
      {keyLine(DeepPath(kMaxKeyDepth + 1, 1)), "deeper than 512 keys"},
      {keyLine(DeepPath(30000, 1)), "deeper than 512 keys"},
      {keyLine(DeepPath(2, kMaxKeyNameLength + 1)), "longer than 255 characters"},
      {keyLine(u"a") + "\"" + std::string(kMaxValueNameLength + 1, 'v') + "\"=\"1\"\n", "longer than 16383 characters"},
  };
  TempFolder t;
  for (const auto& [body, why] : cases) {
    WriteFile(t / "registry.reg", header + body);
    Registry r;
    try {
      r.BindFile(t / "registry.reg");
      ADD_FAILURE() << why;
    } catch (const RegistryFileError& e) {
      EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
      EXPECT_GE(e.Line(), 3);
    }
    EXPECT_EQ(ReadFile(t / "registry.reg"), header + body);
  }
}

TEST(SettingsFile, AFileLargerThanTheLimitIsRefusedBeforeItIsRead) {
  TempFolder t;
  WriteFile(t / "registry.reg", "Windows Registry Editor Version 5.00\n\n");
  // resize_file pads the file with zero bytes to one byte past the limit, so only its size can
  // cause the refusal.
  fs::resize_file(t / "registry.reg", kMaxSettingsFileBytes + 1);
  Registry r;
  try {
    r.BindFile(t / "registry.reg");
    ADD_FAILURE() << "bound";
  } catch (const RegistryFileError& e) {
    EXPECT_NE(std::string(e.what()).find("larger than the limit of " + std::to_string(kMaxSettingsFileBytes) + " bytes"),
              std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(r.File());
  // A refused file is not truncated or rewritten.
  EXPECT_EQ(fs::file_size(t / "registry.reg"), kMaxSettingsFileBytes + 1);
}

// --- several writers ---------------------------------------------------------------------

TEST(SettingsFile, TwoRegistriesOnOneFileKeepEachOthersChanges) {
  // Two registries bound to one file. Each write takes in what the other wrote instead of
  // replacing it, as the fresh registry below shows.
  TempFolder t;
  Registry a, b;
  a.BindFile(t / "registry.reg");
  b.BindFile(t / "registry.reg");
  a.Put(HKEY_CURRENT_USER, u"Software\\VELKOR\\ZK2009", u"FromA", Text("1"));
  b.Put(HKEY_CURRENT_USER, u"Software\\VELKOR\\ZK2009", u"FromB", Text("2"));
  HKEY k = 0;
  ASSERT_EQ(a.RegCreateKeyExA(HKEY_CURRENT_USER, u"Software\\VELKOR\\ZK2009", KEY_SET_VALUE | KEY_QUERY_VALUE, k),
            ERROR_SUCCESS);
  ASSERT_EQ(a.RegSetValueExA(k, u"AlsoFromA", REG_SZ, "3"), ERROR_SUCCESS);
  // A reads what B wrote, through its open handle.
  RegValue v;
  // A query through A's handle returns the value B stored, so A's reads see the other writer's
  // changes.
  ASSERT_EQ(a.RegQueryValueExA(k, u"FromB", v), ERROR_SUCCESS);
  EXPECT_EQ(v.data, Text("2").data);
  // B deletes the key A holds open; A's handle then finds it deleted, as on Windows.
  ASSERT_EQ(b.RegCreateKeyExA(HKEY_CURRENT_USER, u"Software\\Temp", KEY_SET_VALUE, k), ERROR_SUCCESS);
  b.RegCloseKey(k);
  HKEY temp = 0;
  ASSERT_EQ(a.RegOpenKeyExA(HKEY_CURRENT_USER, u"Software\\Temp", KEY_SET_VALUE | KEY_QUERY_VALUE, temp), ERROR_SUCCESS);
  ASSERT_EQ(b.RegDeleteKeyA(HKEY_CURRENT_USER, u"Software\\Temp"), ERROR_SUCCESS);
  // A handle to a key deleted by the other registry fails with ERROR_KEY_DELETED.
  EXPECT_EQ(a.RegSetValueExA(temp, u"late", REG_SZ, "4"), ERROR_KEY_DELETED);
  a.RegCloseKey(temp);

  Registry fresh;
  fresh.BindFile(t / "registry.reg");
  for (const char16_t* name : {u"FromA", u"FromB", u"AlsoFromA"}) {
    EXPECT_TRUE(fresh.Peek(HKEY_CURRENT_USER, u"Software\\VELKOR\\ZK2009", name)) << ToUtf8(name);
  }
  // B's deletion also reached the file, despite A's later writes.
  EXPECT_FALSE(fresh.KeyPresent(HKEY_CURRENT_USER, u"Software\\Temp"));
}

// Unique per process and index: ValueName(2, 7) gives "p2v7".
std::string ValueName(int process, int i) {
  std::string name = "p";
  name += std::to_string(process);
  name += 'v';
  name += std::to_string(i);
  return name;
}

// Four forked children each write 25 values to one key at the same time. All 100 must be present
// afterwards, and no temporary may be left.
TEST(SettingsFile, ProcessesWritingAtOnceLoseNothing) {
  TempFolder t;
  const fs::path file = t / "registry.reg";
  constexpr int kProcesses = 4, kValues = 25;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child's exit status reports whether any step threw: 0 means none did.
      int failures = 0;
      try {
        Registry r;
        r.BindFile(file);
        for (int i = 0; i < kValues; ++i) {
          r.Put(HKEY_CURRENT_USER, u"Shared", FromUtf8(ValueName(p, i)),
                Text(std::to_string(i)));
        }
      } catch (...) {
        failures = 1;
      }
      ::_exit(failures);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Each child must have exited normally with status 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  Registry r;
  r.BindFile(file);
  for (int p = 0; p < kProcesses; ++p) {
    for (int i = 0; i < kValues; ++i) {
      const std::string name = ValueName(p, i);
      EXPECT_TRUE(r.Peek(HKEY_CURRENT_USER, u"Shared", FromUtf8(name))) << name;
    }
  }
  EXPECT_FALSE(TemporaryLeft(file));
}

// After binding, the file is replaced by a header the parser refuses. The next change fails with
// ERROR_REGISTRY_IO_FAILED instead of overwriting it, and WriteFailure says the file cannot be
// read.
TEST(SettingsFile, AnotherWritersDamagedFileIsNeverOverwritten) {
  TempFolder t;
  Registry r;
  r.BindFile(t / "registry.reg");
  r.Put(HKEY_CURRENT_USER, u"A", u"v", Text("1"));
  WriteFile(t / "registry.reg", "REGEDIT4\n");
  HKEY k = 0;
  EXPECT_EQ(r.RegCreateKeyExA(HKEY_CURRENT_USER, u"B", KEY_SET_VALUE, k), ERROR_REGISTRY_IO_FAILED);
  EXPECT_EQ(ReadFile(t / "registry.reg"), "REGEDIT4\n");
  ASSERT_TRUE(r.WriteFailure());
  EXPECT_NE(r.WriteFailure()->find("cannot be read"), std::string::npos) << *r.WriteFailure();
  // Values read before the damage stay available in memory.
  EXPECT_TRUE(r.Peek(HKEY_CURRENT_USER, u"A", u"v"));  // what was read before stays
}

// --- one copy per file -------------------------------------------------------------------

TEST(SettingsFile, TheOneCopyRuleHoldsForTheFileNotItsName) {
  // The instance lock is tied to the file itself: a symlinked name and a path through a linked
  // folder both find it held by the first lock. A FileLock in the Update slot is separate and is
  // free meanwhile, and once the first lock ends, a lock taken through the link name is held.
  TempFolder t;
  fs::create_directories(t / "real");
  WriteFile(t / "real" / "registry.reg", kOld);
  fs::create_symlink("real/registry.reg", t / "other-name.reg");
  fs::create_directory_symlink("real", t / "linked-folder");
  {
    InstanceLock first(t / "real" / "registry.reg");
    ASSERT_TRUE(first.Held());
    for (const fs::path& name : {t / "other-name.reg", t / "linked-folder" / "registry.reg", t / "real" / "registry.reg"}) {
      InstanceLock second(name);
      EXPECT_TRUE(second.OtherHolds()) << name;
      EXPECT_FALSE(second.Held()) << name;
    }
    // A writer's lock on the same file is another lock: it is free while the program runs.
    FileLock update(t / "other-name.reg", LockSlot::Update, false);
    EXPECT_TRUE(update.Held());
  }
  InstanceLock later(t / "other-name.reg");
  EXPECT_TRUE(later.Held());
}

// A folder in place of the ".lock" file, or a symlink there to another file, makes the lock
// Failed. It is neither Held nor OtherHolds, its error names the lock path, and the link's target
// stays untouched.
TEST(SettingsFile, ALockFileThatCannotBeTakenIsAFailureNotAFreeLock) {
  TempFolder t;
  fs::create_directories(t / "folder.reg.lock");
  WriteFile(t / "victim", "precious");
  fs::create_symlink(t / "victim", t / "link.reg.lock");
  for (const char* name : {"folder.reg", "link.reg"}) {
    InstanceLock lock(t / name);
    EXPECT_TRUE(lock.Failed()) << name;
    EXPECT_FALSE(lock.Held() || lock.OtherHolds()) << name;
    EXPECT_NE(lock.Error().find((t / name).string() + ".lock"), std::string::npos) << lock.Error();
  }
  EXPECT_EQ(ReadFile(t / "victim"), "precious");
}

}  // namespace
}  // namespace zk::platform
