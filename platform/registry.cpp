/*
 * Keeps an in-memory tree of registry keys under three roots and serves the handle-based registry
 * calls from it, checking injected failures and per-root access before touching the tree. Handles
 * record a root and a folded name path instead of a key pointer, so each call resolves them again
 * and they still work after the tree is replaced by a reread of the bound file. Reads first take
 * in other writers' changes through Refresh, and each mutation runs inside Change, which hands it
 * to the bound file's Update or runs it directly when no file is bound. Transact sets transacting_
 * so that the inner Change and Refresh calls run directly and several steps give one write.
 */
#include "platform/registry.h"

#include <cstdlib>

#include "base/error.h"

namespace zk::platform {

namespace {

// Any of these bits in an open request counts as asking to write, so RegOpenKeyExA refuses them on
// a root that is not ReadWrite, while KEY_QUERY_VALUE alone passes on a ReadOnly root.
constexpr uint32_t kWriteAccess = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK;

}  // namespace

std::filesystem::path DefaultRegistryFile() {
  // A relative XDG_CONFIG_HOME is invalid and ignored; without HOME there is no place for the
  // file (never the working folder, which could be anyone's).
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  // Only a value starting with '/' is taken: XDG_CONFIG_HOME="cfg" with HOME="/home/u" gives
  // /home/u/.config/zanvik/registry.reg.
  if (xdg && *xdg == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') {
      throw ZkError(75, "Registry",
                    "there is no settings file: HOME is not set (or not an absolute path) and XDG_CONFIG_HOME "
                    "names no absolute folder; give one with --registry");
    }
    base = std::filesystem::path(home) / ".config";
  }
  return base / "zanvik" / "registry.reg";
}

// Creates each missing key with the name as given; an existing key keeps its first spelling, so
// making "Foo" and then "FOO\Bar" puts Bar under the one key still named Foo. Names are not
// checked here. Returns the deepest key, or `k` for an empty list.
Registry::Key* Registry::MakePath(Key* k, const std::vector<std::u16string>& names) {
  for (const auto& part : names) {
    auto& slot = k->subkeys[FoldRegistryName(part)];
    if (!slot) {
      slot = std::make_unique<Key>();
      slot->name = part;
    }
    k = slot.get();
  }
  return k;
}

Registry::Registry() : roots_(EmptyRegistryRoots()) {
  // A root with no entry in access_ would count as neither readable nor writable.
  for (const auto& [root, key] : roots_) access_[root] = RootAccess::ReadWrite;
}

Registry::~Registry() = default;

std::optional<std::filesystem::path> Registry::File() const {
  if (!file_) return std::nullopt;
  return file_->Path();
}

void Registry::SetAccess(uint32_t root, RootAccess access) { access_[root] = access; }

void Registry::FailNext(RegOp op, int32_t status, int times) { failures_[op] = {status, times}; }

// FailNext(RegOp::Set, 5, 2) makes the next two calls return 5; the entry is then erased and the
// third call proceeds. An entry with times of zero or less never fires.
bool Registry::Fails(RegOp op, int32_t& status) {
  auto it = failures_.find(op);
  if (it == failures_.end() || it->second.second <= 0) return false;
  status = it->second.first;
  if (--it->second.second == 0) failures_.erase(it);
  return true;
}

// ReadOnly passes here but not in Writable; Denied and unknown roots pass neither.
bool Registry::Readable(uint32_t root) const {
  auto it = access_.find(root);
  return it != access_.end() && it->second != RootAccess::Denied;
}

bool Registry::Writable(uint32_t root) const {
  auto it = access_.find(root);
  return it != access_.end() && it->second == RootAccess::ReadWrite;
}

Registry::Key* Registry::RootKey(uint32_t root) const {
  auto it = roots_.find(root);
  return it == roots_.end() ? nullptr : it->second.get();
}

// An empty path, or one of only backslashes, gives the root itself; a missing part anywhere gives
// nullptr.
Registry::Key* Registry::Find(uint32_t root, std::u16string_view subKey) const {
  Key* k = RootKey(root);
  for (const auto& part : SplitKeyPath(subKey)) {
    if (!k) return nullptr;
    auto it = k->subkeys.find(FoldRegistryName(part));
    k = it == k->subkeys.end() ? nullptr : it->second.get();
  }
  return k;
}

// A key deleted after its handle was opened yields nullptr here, which callers report as
// ERROR_KEY_DELETED.
Registry::Key* Registry::Resolve(const Handle& h) const {
  Key* k = RootKey(h.root);
  for (const auto& folded : h.path) {
    if (!k) return nullptr;
    auto it = k->subkeys.find(folded);
    k = it == k->subkeys.end() ? nullptr : it->second.get();
  }
  return k;
}

HKEY Registry::NewHandle(uint32_t root, std::u16string_view subKey, uint32_t access) {
  Handle h{root, {}, access};
  for (const auto& part : SplitKeyPath(subKey)) h.path.push_back(FoldRegistryName(part));
  // Ids count up from 0x100 and are never reused, so a closed handle stays invalid and 0 never
  // names a key.
  HKEY id = nextHandle_++;
  handles_[id] = std::move(h);
  return id;
}

void Registry::Refresh() {
  // Skipped inside a transaction, where rereading would replace the tree and drop the steps made
  // so far.
  if (file_ && !transacting_) file_->Refresh(roots_);
}

int32_t Registry::Transact(const std::function<int32_t()>& changes) {
  if (transacting_) return changes();  // part of the transaction around it
  // Under the file's lock (when bound), on its current content: undone as a whole when a step
  // fails, else written once.
  return Change([&] {
    // Taken inside Change, after Update has read the file's current content, so an undo returns to
    // what the file held.
    const std::string before = RegistryText(roots_);
    // While set, the steps' own Change calls run directly and Refresh does nothing; Flag clears it
    // on every exit, throws included.
    transacting_ = true;
    struct Flag {
      bool& on;
      ~Flag() { on = false; }
    } flag{transacting_};
    int32_t status = ERROR_SUCCESS;
    try {
      status = changes();
    } catch (...) {
      roots_ = ParseRegistryText(before, {});
      throw;
    }
    // Update then returns this status without writing, so neither tree nor file keeps part of the
    // transaction.
    if (status != ERROR_SUCCESS) roots_ = ParseRegistryText(before, {});
    return status;
  });
}

int32_t Registry::Change(const std::function<int32_t()>& apply) {
  if (!file_ || transacting_) return apply();
  const int32_t s = file_->Update(roots_, apply);
  // Only the first write failure's reason is kept; later ones leave writeFailure_ as it was.
  if (s == ERROR_REGISTRY_IO_FAILED && !file_->LastError().empty() && !writeFailure_) {
    writeFailure_ = file_->LastError();
  }
  return s;
}

// Each check sets `status` before its test: injected failure, then unknown handle, then missing
// rights. A write also needs the root writable now, so SetAccess after opening still takes effect.
const Registry::Handle* Registry::Opened(HKEY key, RegOp op, uint32_t need, bool write, int32_t& status) {
  if (Fails(op, status)) return nullptr;
  auto h = handles_.find(key);
  status = ERROR_INVALID_HANDLE;
  if (h == handles_.end()) return nullptr;
  status = ERROR_ACCESS_DENIED;
  if (!(h->second.access & need) || (write && !Writable(h->second.root))) return nullptr;
  status = ERROR_SUCCESS;
  return &h->second;
}

int32_t Registry::RegOpenKeyExA(uint32_t root, std::u16string_view subKey, uint32_t access, HKEY& key) {
  // Cleared first so every failing return leaves the caller no handle.
  key = 0;
  int32_t status;
  if (Fails(RegOp::Open, status)) return status;
  if (!RootKey(root)) return ERROR_INVALID_HANDLE;
  if (!Readable(root) || ((access & kWriteAccess) && !Writable(root))) return ERROR_ACCESS_DENIED;
  // Refreshed before the existence check, so a key another program just wrote to the bound file
  // can be opened.
  Refresh();
  if (!Find(root, subKey)) return ERROR_FILE_NOT_FOUND;
  key = NewHandle(root, subKey, access);
  return ERROR_SUCCESS;
}

int32_t Registry::RegCreateKeyExA(uint32_t root, std::u16string_view subKey, uint32_t access, HKEY& key) {
  key = 0;
  int32_t status;
  if (Fails(RegOp::Create, status)) return status;
  if (!RootKey(root)) return ERROR_INVALID_HANDLE;
  // Creating needs a writable root whatever `access` asks; an existing key is simply opened.
  if (!Writable(root)) return ERROR_ACCESS_DENIED;
  const auto names = SplitKeyPath(subKey);
  // Names are checked before Change so a refused path writes nothing; MakePath runs inside the
  // change since Update may replace the tree first.
  if (!ValidKeyPath(names)) return ERROR_INVALID_PARAMETER;
  const int32_t s = Change([&] {
    MakePath(RootKey(root), names);
    return ERROR_SUCCESS;
  });
  if (s != ERROR_SUCCESS) return s;
  key = NewHandle(root, subKey, access);
  return ERROR_SUCCESS;
}

int32_t Registry::RegQueryValueExA(HKEY key, std::u16string_view name, RegValue& value) {
  int32_t status;
  const Handle* h = Opened(key, RegOp::Query, KEY_QUERY_VALUE, false, status);
  if (!h) return status;
  Refresh();
  Key* k = Resolve(*h);
  if (!k) return ERROR_KEY_DELETED;
  auto it = k->values.find(FoldRegistryName(name));
  if (it == k->values.end()) return ERROR_FILE_NOT_FOUND;
  value = it->second.second;
  return ERROR_SUCCESS;
}

int32_t Registry::RegSetValueExA(HKEY key, std::u16string_view name, uint32_t type, std::string_view data) {
  int32_t status;
  const Handle* h = Opened(key, RegOp::Set, KEY_SET_VALUE, true, status);
  if (!h) return status;
  // Names are checked only when setting; querying or deleting a name past the limits just finds
  // nothing.
  if (!ValidValueName(name)) return ERROR_INVALID_PARAMETER;
  return Change([&] {
    Key* k = Resolve(*h);
    if (!k) return ERROR_KEY_DELETED;
    auto& slot = k->values[FoldRegistryName(name)];
    // The first spelling stays: setting "Width" then "WIDTH" keeps one value shown as Width,
    // holding the newer data.
    if (slot.first.empty()) slot.first = name;
    slot.second = RegValue{type, std::string(data)};
    return ERROR_SUCCESS;
  });
}

int32_t Registry::RegDeleteValueA(HKEY key, std::u16string_view name) {
  int32_t status;
  const Handle* h = Opened(key, RegOp::DeleteValue, KEY_SET_VALUE, true, status);
  if (!h) return status;
  return Change([&] {
    Key* k = Resolve(*h);
    if (!k) return ERROR_KEY_DELETED;
    // A missing value fails inside the change, and Update writes nothing for a failing status.
    return k->values.erase(FoldRegistryName(name)) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

int32_t Registry::RegDeleteKeyA(uint32_t root, std::u16string_view subKey) {
  int32_t status;
  if (Fails(RegOp::DeleteKey, status)) return status;
  if (!RootKey(root)) return ERROR_INVALID_HANDLE;
  if (!Writable(root)) return ERROR_ACCESS_DENIED;
  const auto parts = SplitKeyPath(subKey);
  if (parts.empty()) return ERROR_ACCESS_DENIED;  // a root cannot be deleted
  return Change([&] {
    Key* parent = RootKey(root);
    // Walks all but the last name; a missing parent and a missing key both give
    // ERROR_FILE_NOT_FOUND. Handles still open on a deleted key then get ERROR_KEY_DELETED.
    for (size_t i = 0; parent && i + 1 < parts.size(); ++i) {
      auto it = parent->subkeys.find(FoldRegistryName(parts[i]));
      parent = it == parent->subkeys.end() ? nullptr : it->second.get();
    }
    if (!parent) return ERROR_FILE_NOT_FOUND;
    auto it = parent->subkeys.find(FoldRegistryName(parts.back()));
    if (it == parent->subkeys.end()) return ERROR_FILE_NOT_FOUND;
    if (!it->second->subkeys.empty()) return ERROR_ACCESS_DENIED;  // only a key without subkeys goes
    parent->subkeys.erase(it);
    return ERROR_SUCCESS;
  });
}

int32_t Registry::RegEnumValueA(HKEY key, uint32_t index, std::u16string& name, uint32_t nameCapacity) {
  int32_t status;
  const Handle* h = Opened(key, RegOp::Enum, KEY_QUERY_VALUE, false, status);
  if (!h) return status;
  Refresh();
  Key* k = Resolve(*h);
  if (!k) return ERROR_KEY_DELETED;
  // Values are indexed in folded-name order, not in the order they were set.
  if (index >= k->values.size()) return ERROR_NO_MORE_ITEMS;
  auto it = k->values.begin();
  std::advance(it, index);
  // nameCapacity counts the NUL: with 5, "Wide" fits and "Width" gives ERROR_MORE_DATA.
  if (it->second.first.size() >= nameCapacity) return ERROR_MORE_DATA;
  name = it->second.first;
  return ERROR_SUCCESS;
}

int32_t Registry::RegQueryInfoKeyA(HKEY key, RegKeyInfo& info) {
  int32_t status;
  // Shares RegOp::Enum's injected failures with the enumerations.
  const Handle* h = Opened(key, RegOp::Enum, KEY_QUERY_VALUE, false, status);
  if (!h) return status;
  Refresh();
  const Key* k = Resolve(*h);
  if (!k) return ERROR_KEY_DELETED;
  auto length = [](const std::u16string& name) { return static_cast<uint32_t>(std::min<size_t>(name.size(), UINT32_MAX)); };
  info = {};
  info.subKeys = static_cast<uint32_t>(std::min<size_t>(k->subkeys.size(), UINT32_MAX));
  info.values = static_cast<uint32_t>(std::min<size_t>(k->values.size(), UINT32_MAX));
  for (const auto& [folded, sub] : k->subkeys) info.maxSubKeyLen = std::max(info.maxSubKeyLen, length(sub->name));
  for (const auto& [folded, value] : k->values) info.maxValueNameLen = std::max(info.maxValueNameLen, length(value.first));
  return ERROR_SUCCESS;
}

int32_t Registry::RegEnumKeyA(HKEY key, uint32_t index, std::u16string& name) {
  int32_t status;
  const Handle* h = Opened(key, RegOp::Enum, KEY_ENUMERATE_SUB_KEYS, false, status);
  if (!h) return status;
  Refresh();
  Key* k = Resolve(*h);
  if (!k) return ERROR_KEY_DELETED;
  if (index >= k->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  auto it = k->subkeys.begin();
  std::advance(it, index);
  name = it->second->name;
  return ERROR_SUCCESS;
}

int32_t Registry::RegCloseKey(HKEY key) {
  // Consumes no injected failure; closing an id twice fails the second time.
  return handles_.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

std::optional<RegValue> Registry::Peek(uint32_t root, std::u16string_view subKey, std::u16string_view name) const {
  // No Refresh here, so another program's changes to the bound file show only after a call that
  // refreshes.
  Key* k = Find(root, subKey);
  if (!k) return std::nullopt;
  auto it = k->values.find(FoldRegistryName(name));
  if (it == k->values.end()) return std::nullopt;
  return it->second.second;
}

bool Registry::KeyPresent(uint32_t root, std::u16string_view subKey) const { return Find(root, subKey) != nullptr; }

void Registry::Put(uint32_t root, std::u16string_view subKey, std::u16string_view name, RegValue value) {
  // An unknown root throws std::invalid_argument; bad names throw ZkError with
  // ERROR_INVALID_PARAMETER.
  if (!RootKey(root)) throw std::invalid_argument("unknown registry root");
  const auto names = SplitKeyPath(subKey);
  if (!ValidKeyPath(names) || !ValidValueName(name)) {
    throw ZkError(ERROR_INVALID_PARAMETER, "Registry", "a key or value name past the registry's limits");
  }
  const int32_t s = Change([&] {
    auto& v = MakePath(RootKey(root), names)->values[FoldRegistryName(name)];
    if (v.first.empty()) v.first = name;
    v.second = std::move(value);
    return ERROR_SUCCESS;
  });
  if (s != ERROR_SUCCESS) throw ZkError(s, "Registry", file_ ? file_->LastError() : "cannot write the registry");
}

std::string Registry::ExportText() const { return RegistryText(roots_); }

void Registry::ImportText(std::string_view text, const std::filesystem::path& file) {
  // The bound file is not written here, and open handles resolve against the new tree.
  roots_ = ParseRegistryText(text, file);
}

void Registry::BindFile(const std::filesystem::path& file) {
  RegistryRoots roots;
  // roots_ and file_ change only after the file was read and parsed into the local tree.
  auto bound = std::make_unique<RegistryFile>(file, roots);  // throws before anything changes
  roots_ = std::move(roots);
  file_ = std::move(bound);
}

}  // namespace zk::platform
