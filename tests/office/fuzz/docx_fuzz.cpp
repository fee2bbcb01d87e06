// libFuzzer target: the .docx reader (package, document XML, styles), then the edits and the
// writer on whatever it accepted.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "office/package.h"
#include "office/word.h"
#include "platform/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zk::office;
  try {
    auto d = word::Document::FromBytes(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.docx");
    (void)d->Tables();
    for (auto& p : d->Paragraphs()) (void)p.Words();
    zk::SkipOnError([&] {
      d->Content().Find().Execute({.FindText = u"a", .ReplaceWith = u"bb^p", .Replace = word::wdReplaceAll});
    });
    zk::SkipOnError([&] { d->Content().Sort(word::SortArgs{}); });
    auto again = word::Document::FromBytes(d->ToBytes(), "again.docx");
    (void)again;
  } catch (const FileFormatError&) {
  } catch (const zk::ZkError&) {
  }
  return 0;
}
