// A test with a fresh folder of its own under /tmp (a sticky folder, as the file checks expect
// of their surroundings), removed afterwards; and the user the tests that run as root give
// files to.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/types.h>

#include <filesystem>
#include <system_error>

namespace zk::testing {

constexpr uid_t kOtherUser = 65534;

class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/zk-test-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path dir_;
};

}  // namespace zk::testing
