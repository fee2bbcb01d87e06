// The one error type of the system: a numbered error with its source and description,
// as the system's classes raise them.  SkipOnError is the "skip the failing statement"
// helper: it swallows only this type, so a bug (any other exception) still propagates.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace zk {

class ZkError : public std::runtime_error {
 public:
  ZkError(int32_t number, std::string source, std::string description)
      : std::runtime_error(description),
        number_(number),
        source_(std::move(source)),
        description_(std::move(description)) {}

  int32_t Number() const { return number_; }
  const std::string& Source() const { return source_; }
  const std::string& Description() const { return description_; }

 private:
  int32_t number_;
  std::string source_;
  std::string description_;
};

// The base that object errors are added to (vbObjectError).
inline constexpr int32_t kObjectErrorBase = static_cast<int32_t>(0x80040000u);

// Runs one statement; a ZkError it raises is skipped.  Returns true when it ran through.
template <class F>
bool SkipOnError(F&& statement) {
  try {
    statement();
    return true;
  } catch (const ZkError&) {
    return false;
  }
}

}  // namespace zk
