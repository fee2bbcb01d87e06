// The package's zip archive: the deflate level it is written at changes its size only, never
// the parts read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "office/archive.h"
#include "office/files.h"
#include "office/package.h"

namespace zk::office {
namespace {

// Parts that compress, and unlike each other: XML-like runs, a counter, and a binary tail.
Package SamplePackage() {
  Package p;
  std::string xml = "<?xml version=\"1.0\"?><w:document>";
  for (int i = 0; i < 20000; ++i) xml += "<w:r><w:t>word" + std::to_string(i * 7919 % 1009) + "</w:t></w:r>";
  xml += "</w:document>";
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 131 + i / 7) & 0xFF));
  p.SetPart("[Content_Types].xml", "<Types/>");
  p.SetPart("word/document.xml", xml);
  p.SetPart("word/media/image1.bin", binary);
  p.SetPart("empty.xml", "");
  return p;
}

TEST(ArchiveLevels, EveryLevelReadsBackTheSamePartsInOrder) {
  const Package p = SamplePackage();
  std::vector<size_t> sizes;
  for (int level = kFastestDeflateLevel; level <= kSmallestDeflateLevel; ++level) {
    const std::string bytes = p.ToBytes(level);
    sizes.push_back(bytes.size());
    const Package back = Package::FromBytes(bytes, "levels.docx");
    ASSERT_EQ(back.Names(), p.Names()) << level;
    for (const auto& n : p.Names()) EXPECT_EQ(*back.Part(n), *p.Part(n)) << n << " at level " << level;
  }
  // The parts are deflated: far smaller than they are, and the smallest level the smallest.
  EXPECT_LT(sizes.back(), p.Part("word/document.xml")->size() / 4);
  EXPECT_LE(sizes.back(), sizes.front());
  EXPECT_EQ(p.ToBytes(), p.ToBytes(kDefaultDeflateLevel));
}

TEST(ArchiveLevels, ALevelThatIsNoneIsRefused) {
  const Package p = SamplePackage();
  for (int level : {0, -1, 10, 1000}) EXPECT_THROW(p.ToBytes(level), FileSaveError) << level;
  EXPECT_THROW(WriteArchive({{"a.xml", "<a/>"}}, 0), FileSaveError);
}

}  // namespace
}  // namespace zk::office
