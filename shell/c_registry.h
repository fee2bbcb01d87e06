// cRegistry: the program's settings store.  One object addresses one registry value (root,
// section, value name) with the type to write and the default a failed read returns; each
// member opens and closes its key, so no key stays open between calls.  Texts go to and from
// the registry in the ANSI code page.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/registry.h"
#include "shell/variant.h"

namespace zk::shell {

inline constexpr int32_t kRegistryError = 26001;
inline constexpr int32_t kRegistryWriteError = static_cast<int32_t>(0x800469A9u);
inline constexpr int32_t kRegistryEnumError = static_cast<int32_t>(0x800469AAu);

class cRegistry {
 public:
  // `exeName`: the running program's file name without extension (the errors' source).
  cRegistry(platform::IRegistry& registry, platform::IEnvironment& environment, std::u16string exeName);

  bool KeyExists();
  bool CreateKey();
  bool DeleteKey();
  bool DeleteValue();
  Variant Value();
  void Value(const Variant& vValue);
  bool EnumerateValues(std::vector<std::u16string>& sKeyNames, int32_t& iKeyCount);
  bool EnumerateSections(std::vector<std::u16string>& sSect, int32_t& iSectCount);
  // The writes `changes` makes (through this object or any other of the same store) stored
  // together: written once, and seen by other programs all at once.
  void Transact(const std::function<void()>& changes);
  // Registers a file type under HKEY_CLASSES_ROOT: ".<sAssociation>" names sClassName, which
  // holds the description, the open verb and the verbs asked for, each command the quoted
  // program followed by its switch and "%1" in quotes, and the default icon when
  // lDefaultIconIndex is 0 or more.  The object is left on HKEY_CLASSES_ROOT, REG_SZ, with
  // the default value of the last key written.  A program path holding a double quote inside,
  // an empty one, and a class or extension name that is empty or holds a backslash raise
  // error 26001 before anything is written.
  void CreateEXEAssociation(const std::u16string& sExePath, const std::u16string& sClassName,
                            const std::u16string& sClassDescription, const std::u16string& sAssociation,
                            const std::u16string& sOpenMenuText = u"", bool bSupportPrint = false,
                            const std::u16string& sPrintMenuText = u"", bool bSupportNew = false,
                            const std::u16string& sNewMenuText = u"", bool bSupportInstall = false,
                            const std::u16string& sInstallMenuText = u"", int32_t lDefaultIconIndex = -1);
  // Further verbs of a registered class under the current ClassKey: vItems holds triples of
  // verb, menu text and command.  Nothing is written when the items are no whole triples or
  // sClassName is no key; a triple that fails (an empty verb or one holding a backslash, a
  // refused write) is skipped.
  void CreateAdditionalEXEAssociations(const std::u16string& sClassName, const std::vector<Variant>& vItems);

  int32_t ValueType() const { return valueType_; }
  void ValueType(int32_t eValueType) { valueType_ = eValueType; }
  int32_t ClassKey() const { return classKey_; }
  void ClassKey(int32_t eKey) { classKey_ = eKey; }
  void ClassKey(uint32_t eKey) { classKey_ = static_cast<int32_t>(eKey); }
  const std::u16string& SectionKey() const { return sectionKey_; }
  void SectionKey(std::u16string sSectionKey) { sectionKey_ = std::move(sSectionKey); }
  const std::u16string& ValueKey() const { return valueKey_; }
  void ValueKey(std::u16string sValueKey) { valueKey_ = std::move(sValueKey); }
  const Variant& Default() const { return default_; }
  void Default(Variant vDefault) { default_ = std::move(vDefault); }

 private:
  [[noreturn]] void Raise(int32_t number, const std::u16string& description) const;
  std::u16string ClassKeyText() const;
  std::u16string SetFailure(const Variant& v) const;
  uint32_t Root() const { return static_cast<uint32_t>(classKey_); }
  // Writes a text as the default value of a key (created when missing).
  void SetDefaultText(const std::u16string& section, const std::u16string& text);

  platform::IRegistry& registry_;
  platform::IEnvironment& environment_;
  std::string source_;
  int32_t classKey_ = 0;
  std::u16string sectionKey_;
  std::u16string valueKey_;
  int32_t valueType_ = 0;
  Variant default_;
};

}  // namespace zk::shell
