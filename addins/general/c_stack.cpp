/*
 * Implements CStack. Its slots grow by kGrowth when a push finds them full, and shrink by kGrowth
 * once more than kGrowth of them stand unused above the top.
 */
#include "addins/general/c_stack.h"

#include "addins/general/m_debug.h"

namespace zk::general {

namespace {
constexpr std::size_t kGrowth = 10;
}

void CStack::Push(Value vArg) {
  if (static_cast<std::size_t>(count_) >= slots_.size()) slots_.resize(slots_.size() + kGrowth);
  slots_[static_cast<std::size_t>(count_)] = std::move(vArg);
  ++count_;
}

Value CStack::Pop() {
  if (count_ == 0) return Value();
  --count_;
  Value top = std::move(slots_[static_cast<std::size_t>(count_)]);
  slots_[static_cast<std::size_t>(count_)] = Value();
  if (static_cast<std::size_t>(count_) + kGrowth < slots_.size()) {
    // With 11 values there are 20 slots; popping down to 9 values gives 9 + 10 < 20 and cuts back
    // to 10.
    slots_.resize(slots_.size() - kGrowth);
  }
  return top;
}

void CStack::RaiseError(int32_t number) const {
  if (number == eeBaseStack) MDebug::AssertTrue(false);
  RaiseModuleError(file_, "Stack", number);
}

}  // namespace zk::general
