// The workbook a fuzz input stands for: an input that starts with "<" is taken as the part
// xl/worksheets/sheet1.xml of a package made around it, so that the XML readers get inputs the
// zip layer would otherwise reject; any other input is the package's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "office/excel.h"
#include "office/package.h"

inline std::string XlsxInput(const uint8_t* data, size_t size) {
  using namespace zk::office;
  std::string in(reinterpret_cast<const char*>(data), size);
  if (in.empty() || in[0] != '<') return in;
  static const std::string tmpl = Workbook().ToBytes();
  Package p = Package::FromBytes(tmpl, "template");
  p.SetPart("xl/worksheets/sheet1.xml", std::move(in));
  return p.ToBytes();
}
