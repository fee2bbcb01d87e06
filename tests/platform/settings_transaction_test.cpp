// Transactions of the settings store: several changes applied under the file's lock to its
// current content and written once; another program sees all of them or none; a failing step
// undoes them all.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/registry.h"
#include "tests/platform/temp_folder.h"

namespace zk::platform {
namespace {

// Every test writes its values below this key under HKEY_CURRENT_USER.
constexpr char16_t kKey[] = u"Software\\VELKOR\\ZK2009";

// REG_SZ data carries its terminating NUL, so "1" becomes two bytes.
RegValue Text(const std::string& s) { return {REG_SZ, s + std::string(1, '\0')}; }

// Opens or creates the key with write access, sets one string value and closes the handle; a
// failing create returns its status and skips the write.
int32_t Set(IRegistry& r, std::u16string_view key, std::u16string_view name, const std::string& value) {
  HKEY k = 0;
  if (const int32_t s = r.RegCreateKeyExA(HKEY_CURRENT_USER, key, KEY_SET_VALUE, k); s != ERROR_SUCCESS) return s;
  const RegValue v = Text(value);
  const int32_t s = r.RegSetValueExA(k, name, v.type, v.data);
  r.RegCloseKey(k);
  return s;
}

std::optional<std::string> Get(const Registry& r, std::u16string_view name) {
  const auto v = r.Peek(HKEY_CURRENT_USER, kKey, name);
  // A missing value and empty data both read as absent; otherwise the trailing NUL that Text added
  // is dropped.
  if (!v || v->data.empty()) return std::nullopt;
  return v->data.substr(0, v->data.size() - 1);
}

TEST(SettingsTransaction, ManyChangesAreWrittenOnceAndSeenAllAtOnce) {
  TempFolder t;
  Registry r;
  r.BindFile(t / "registry.reg");
  ASSERT_EQ(Set(r, kKey, u"Old", "1"), ERROR_SUCCESS);
  const uint64_t before = r.FileWrites();
  const int32_t status = r.Transact([&] {
    for (int i = 0; i < 50; ++i) {
      // i % 10 gives ten subkeys, Bar0 to Bar9, each written five times, and none of it may reach
      // the file before the transaction ends.
      if (const int32_t s = Set(r, kKey + std::u16string(u"\\Bar") + char16_t(u'0' + i % 10), u"Value", "v"); s != ERROR_SUCCESS) {
        return s;
      }
    }
    EXPECT_EQ(Set(r, kKey, u"Old", "2"), ERROR_SUCCESS);
    HKEY k = 0;
    EXPECT_EQ(r.RegOpenKeyExA(HKEY_CURRENT_USER, kKey, KEY_SET_VALUE, k), ERROR_SUCCESS);
    EXPECT_EQ(r.RegDeleteValueA(k, u"Old"), ERROR_SUCCESS);
    r.RegCloseKey(k);
    EXPECT_EQ(Set(r, kKey, u"New", "3"), ERROR_SUCCESS);
    // Inside, the changes made so far are seen; another program sees none of them yet.
    EXPECT_FALSE(Get(r, u"Old"));
    // A second Registry reads the file, so it shows only what has been written there: Old still
    // "1" and New absent.
    Registry other;
    other.BindFile(t / "registry.reg");
    EXPECT_EQ(Get(other, u"Old"), "1");
    EXPECT_FALSE(Get(other, u"New"));
    // A transaction inside another is part of it.
    EXPECT_EQ(r.Transact([&] { return Set(r, kKey, u"Inner", "4"); }), ERROR_SUCCESS);
    // The nested transaction ended without a file write.
    EXPECT_EQ(r.FileWrites(), before);
    return ERROR_SUCCESS;
  });
  EXPECT_EQ(status, ERROR_SUCCESS);
  // Fifty-odd changes, a delete and the nested transaction cost one file write in all.
  EXPECT_EQ(r.FileWrites(), before + 1);
  // fresh reads the file anew: Old is gone, New and Inner are present, and Bar9 exists.
  Registry fresh;
  fresh.BindFile(t / "registry.reg");
  EXPECT_FALSE(Get(fresh, u"Old"));
  EXPECT_EQ(Get(fresh, u"New"), "3");
  EXPECT_EQ(Get(fresh, u"Inner"), "4");
  EXPECT_TRUE(fresh.KeyPresent(HKEY_CURRENT_USER, std::u16string(kKey) + u"\\Bar9"));
}

TEST(SettingsTransaction, AFailingStepUndoesEveryChange) {
  // The steps fail once by returning ERROR_ACCESS_DENIED and once by throwing; both ways must
  // leave the memory and the file as they were.
  for (const bool throws : {false, true}) {
    TempFolder t;
    Registry r;
    r.BindFile(t / "registry.reg");
    ASSERT_EQ(Set(r, kKey, u"Old", "1"), ERROR_SUCCESS);
    // The file's exact bytes after the first write, for comparing at the end.
    const std::string file = ReadFile(t / "registry.reg");
    const uint64_t before = r.FileWrites();
    auto changes = [&] {
      EXPECT_EQ(Set(r, kKey, u"Old", "2"), ERROR_SUCCESS);
      EXPECT_EQ(Set(r, kKey, u"New", "3"), ERROR_SUCCESS);
      if (throws) throw std::runtime_error("a step failed");
      return ERROR_ACCESS_DENIED;
    };
    if (throws) {
      // The exception reaches the caller through Transact after the changes are undone.
      EXPECT_THROW(r.Transact(changes), std::runtime_error);
    } else {
      EXPECT_EQ(r.Transact(changes), ERROR_ACCESS_DENIED);
    }
    EXPECT_EQ(Get(r, u"Old"), "1");
    EXPECT_FALSE(Get(r, u"New"));
    // Nothing was written: the counter and the bytes on disk are both unchanged.
    EXPECT_EQ(r.FileWrites(), before);
    EXPECT_EQ(ReadFile(t / "registry.reg"), file);
  }
}

TEST(SettingsTransaction, AnotherWritersChangeMadeBeforeIsKept) {
  TempFolder t;
  Registry a, b;
  a.BindFile(t / "registry.reg");
  b.BindFile(t / "registry.reg");
  // b writes FromB to the file, and a's own tree has not read it.
  ASSERT_EQ(Set(b, kKey, u"FromB", "b"), ERROR_SUCCESS);
  // a has not read b's change: the transaction applies its own to the file as it is now.
  ASSERT_EQ(a.Transact([&] { return Set(a, kKey, u"FromA", "a"); }), ERROR_SUCCESS);
  Registry fresh;
  fresh.BindFile(t / "registry.reg");
  // Both values are in the file, so a's write did not drop b's.
  EXPECT_EQ(Get(fresh, u"FromA"), "a");
  EXPECT_EQ(Get(fresh, u"FromB"), "b");
}

TEST(SettingsTransaction, WithoutAFileTheChangesStillGoTogether) {
  // Unbound: no file is read or written.
  Registry r;
  EXPECT_EQ(r.Transact([&] { return Set(r, kKey, u"A", "1"); }), ERROR_SUCCESS);
  EXPECT_EQ(Get(r, u"A"), "1");
  EXPECT_EQ(r.Transact([&] {
    // This Set's status is ignored; the returned failure alone makes the transaction undo B.
    Set(r, kKey, u"B", "2");
    return ERROR_ACCESS_DENIED;
  }), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(Get(r, u"B"));
  // Without a bound file, no write is ever counted.
  EXPECT_EQ(r.FileWrites(), 0u);
}

}  // namespace
}  // namespace zk::platform
