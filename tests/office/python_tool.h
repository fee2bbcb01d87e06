// Runs a Python script with the system's Python (python3-docx and python3-openpyxl are the
// other tools whose files the host must read and which must read the host's files).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace zk::office::testing {

inline bool PythonHas(const std::string& module) {
  const std::string cmd = "/usr/bin/python3 -c 'import " + module + "' >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// Runs the script with the arguments; returns its standard output, or fails the test.
inline std::string RunPython(const std::string& script, const std::string& args) {
  const auto dir = std::filesystem::temp_directory_path();
  const auto file = dir / ("zk_office_test_" + std::to_string(::getpid()) + ".py");
  {
    std::ofstream out(file);
    out << script;
  }
  const std::string cmd = "/usr/bin/python3 " + file.string() + " " + args + " 2>&1";
  std::string output;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) {
    ADD_FAILURE() << "cannot run python";
    return {};
  }
  std::array<char, 4096> buf;
  size_t got;
  while ((got = std::fread(buf.data(), 1, buf.size(), p)) > 0) output.append(buf.data(), got);
  const int status = ::pclose(p);
  std::filesystem::remove(file);
  EXPECT_EQ(status, 0) << output;
  return output;
}

// A fresh folder for one test's files.
inline std::filesystem::path TempDir(const std::string& name) {
  auto d = std::filesystem::temp_directory_path() / ("zk_office_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d;
}

inline std::string ReadAll(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace zk::office::testing
