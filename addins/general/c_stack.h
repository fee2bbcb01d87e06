// CStack: a stack of values in an array that grows and shrinks by ten slots.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "addins/general/m_errors.h"
#include "addins/general/value.h"

namespace zk::general {

// The stack's error numbers.
enum EErrorStack : int32_t { eeBaseStack = 13230 };

class CStack {
 public:
  explicit CStack(std::string_view file = kWordAddInFile) : file_(file) {}
  // Raises a stack error (source "<file>.Stack"); the stack's own operations raise none.
  [[noreturn]] void RaiseError(int32_t number) const;

  void Push(Value vArg);
  // The top value, or Empty when the stack is empty.
  Value Pop();
  int32_t Count() const { return count_; }
  // The number of slots (a multiple of 10).
  int32_t Capacity() const { return static_cast<int32_t>(slots_.size()); }

 private:
  std::string file_;
  std::vector<Value> slots_;
  int32_t count_ = 0;
};

}  // namespace zk::general
