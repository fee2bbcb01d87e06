// The error a call raises, for the tests of code that raises ZkError.
#pragma once

#include <gtest/gtest.h>

#include "base/error.h"

namespace zk::testing {

template <class F>
ZkError Raised(F&& f) {
  try {
    f();
  } catch (const ZkError& e) {
    return e;
  }
  ADD_FAILURE() << "no error raised";
  return ZkError(0, "", "");
}

}  // namespace zk::testing
