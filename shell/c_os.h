// COS: the Windows version, read once when the object is created, and the questions the
// program asks about it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/os_facts.h"
#include "platform/os_version.h"

namespace zk::shell {

// Holds one reading of the Windows version, taken when the object is built, and derives every
// answer from it; the getters only cast fields of info_.
class COS : public engine::IOsFacts {
 public:
  explicit COS(const platform::IOsVersion& os);

  // Only the low 16 bits are kept, read as signed, so a low word of 0x8000 gives -32768.
  int32_t BuildNumber() const { return static_cast<int16_t>(info_.buildNumber & 0xFFFF); }
  std::u16string CSDVersion() const { return csd_; }
  int32_t MajorVersion() const { return static_cast<int32_t>(info_.majorVersion); }
  int32_t MinorVersion() const { return static_cast<int32_t>(info_.minorVersion); }
  int32_t PlatformID() const { return static_cast<int32_t>(info_.platformId); }
  uint8_t ProductType() const { return info_.productType; }
  // These casts to int16_t turn any value above 0x7FFF negative, as in the suite mask 0x8000.
  int16_t ServicePackMajor() const { return static_cast<int16_t>(info_.servicePackMajor); }
  int16_t ServicePackMinor() const { return static_cast<int16_t>(info_.servicePackMinor); }
  int16_t SuiteMask() const { return static_cast<int16_t>(info_.suiteMask); }
  // Each Has member tests one bit of the suite mask through Suite.
  bool HasAS() const { return Suite(0x2); }
  bool HasBO() const { return Suite(0x4); }
  bool HasDC() const { return Suite(0x80); }
  bool HasSBS() const { return Suite(0x1); }
  bool HasSBSr() const { return Suite(0x20); }
  bool HasTS() const { return Suite(0x10); }
  bool IsWinXP() const { return isWinXP_; }
  bool IsWin2K() const { return isWin2K_; }
  bool IsWinNT() const { return isWinNT_; }
  // Overrides the engine's question, and is true when any of the three 9x flags is set.
  bool IsWin9x() const override { return isWinME_ || isWin98_ || isWin95_; }
  bool IsWin95() const { return isWin95_; }
  bool IsWin98() const { return isWin98_; }
  bool IsWinME() const { return isWinME_; }
  std::u16string Platform() const;
  std::u16string Version() const;
  std::u16string ProductTypeName() const;

 private:
  bool Suite(uint16_t bit) const { return (info_.suiteMask & bit) != 0; }
  platform::OsVersionInfoEx info_;
  std::u16string csd_;
  // The constructor sets these once; when no version could be read, every one stays false.
  bool isWinNT_ = false, isWin2K_ = false, isWinXP_ = false;
  bool isWin95_ = false, isWin98_ = false, isWinME_ = false;
};

}  // namespace zk::shell
