// The .docx reader (package, document XML, styles), then the edits and the
// writer on whatever it accepted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "office/package.h"
#include "office/word.h"
#include "base/error.h"

// An input that starts with "<" is taken as the part word/document.xml of a package made around it, so
// that the XML readers get inputs the zip layer would otherwise reject.
static std::string Bytes(const uint8_t* data, size_t size) {
  using namespace zk::office;
  std::string in(reinterpret_cast<const char*>(data), size);
  if (in.empty() || in[0] != '<') return in;
  static const std::string tmpl = Document().ToBytes();
  Package p = Package::FromBytes(tmpl, "template");
  p.SetPart("word/document.xml", std::move(in));
  return p.ToBytes();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zk::office;
  const std::string bytes = Bytes(data, size);
  try {
    auto d = Document::FromBytes(bytes, "fuzz.docx");
    (void)d->Tables();
    for (auto& p : d->Paragraphs()) (void)p.Words();
    zk::SkipOnError([&] {
      d->Content().Find().Execute({.FindText = u"a", .ReplaceWith = u"bb^p", .Replace = wdReplaceAll});
    });
    zk::SkipOnError([&] { d->Content().Sort(SortArgs{}); });
    auto again = Document::FromBytes(d->ToBytes(), "again.docx");
    (void)again;
  } catch (const FileFormatError&) {
  } catch (const zk::ZkError&) {
  }
  return 0;
}
