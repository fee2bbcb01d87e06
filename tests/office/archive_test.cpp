// The package's zip archive: the deflate level it is written at changes its size only, never
// the parts read back.
#include <gtest/gtest.h>
#include <zlib.h>

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <tuple>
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

TEST(ContentTypes, AnOverrideElseTheExtensionsDefault) {
  Package p;
  p.SetPart("[Content_Types].xml",
            "<Types><Default Extension='XML' ContentType='application/xml'/><Default Extension='rels' ContentType='r'/>"
            "<Override PartName='/xl/calcChain.xml' ContentType='chain'/>"
            "<Override PartName='/xl/calcChain.xml' ContentType='second'/><!-- c --><Default Extension='' ContentType='e'/>"
            "</Types>");
  const ContentTypes types(p);
  struct Case {
    const char* part;
    const char* type;
  } cases[] = {
      {"xl/calcChain.xml", "chain"},  // the first override
      {"XL/CALCCHAIN.XML", "chain"},  // names compare without case
      {"xl/workbook.xml", "application/xml"},
      {"_rels/.rels", "r"},
      {"a.xml/b", ""},  // the dot is in a folder's name
      {"noextension", ""},
      {"trailing.", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(types.Of(c.part), c.type) << c.part;
  p.SetPart("[Content_Types].xml", "<Types><Default Extension='xml'");  // damaged: says nothing
  EXPECT_EQ(ContentTypes(p).Of("a.xml"), "");
}

// The parts that say where the others are and what they are, held to the limits like the rest.
TEST(PackageLimits, RelationshipsAndContentTypesAreHeldToTheLimits) {
  std::string deep;
  for (int i = 0; i < 20; ++i) deep += "<x>";
  for (int i = 0; i < 20; ++i) deep += "</x>";
  ReadLimits limits;
  limits.xmlDepth = 16;
  const std::string types = "<Types><Default Extension='xml' ContentType='application/xml'/></Types>";
  const std::string rels = "<Relationships><Relationship Id='r1' Type='t/officeDocument' Target='a.xml'/></Relationships>";
  auto package = [&](const std::string& typesXml, const std::string& relsXml) {
    Package p;
    p.SetPart("[Content_Types].xml", typesXml);
    p.SetPart("_rels/.rels", relsXml);
    p.SetPart("a.xml", "<a/>");
    return Package::FromBytes(p.ToBytes(), "in.docx", limits);
  };
  EXPECT_EQ(package(types, rels).RelationshipTarget("", "/officeDocument"), "a.xml");
  EXPECT_EQ(ContentTypes(package(types, rels)).Of("a.xml"), "application/xml");
  for (const auto& [typesXml, relsXml, part] :
       {std::tuple{"<Types>" + deep + "</Types>", rels, "[Content_Types].xml"},
        std::tuple{types, "<Relationships>" + deep + "</Relationships>", "_rels/.rels"}}) {
    try {
      (void)package(typesXml, relsXml).Relationships("");
      ADD_FAILURE() << part << " beyond the limits was read";
    } catch (const FileFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("in.docx: ") + part + " is nested deeper"), std::string::npos)
          << e.what();
    }
  }
}

// The elements of every XML part read count together, so that a file cannot hold each of many
// parts just below the limit; a part read again (at a save) is not counted twice.
TEST(PackageLimits, TheElementsOfAllPartsReadCountTogether) {
  Package p;
  p.SetPart("[Content_Types].xml", "<Types/>");
  p.SetPart("a.xml", "<a><b/><b/><b/></a>");  // 4 elements
  p.SetPart("c.xml", "<c><d/><d/><d/></c>");
  ReadLimits limits;
  limits.xmlElements = 9;  // [Content_Types].xml's one, a.xml's four: c.xml's four fit
  const Package read = Package::FromBytes(p.ToBytes(), "in.xlsx", limits);
  pugi::xml_document doc;
  LoadXml(doc, read, "a.xml", pugi::parse_default);
  LoadXml(doc, read, "a.xml", pugi::parse_default);
  LoadXml(doc, read, "c.xml", pugi::parse_default);
  limits.xmlElements = 8;
  const Package tight = Package::FromBytes(p.ToBytes(), "in.xlsx", limits);
  LoadXml(doc, tight, "a.xml", pugi::parse_default);
  try {
    LoadXml(doc, tight, "c.xml", pugi::parse_default);
    ADD_FAILURE() << "c.xml was read beyond the limit";
  } catch (const FileFormatError& e) {
    EXPECT_NE(std::string(e.what()).find("in.xlsx: c.xml has more elements than the limit of 8 (ZK_MAX_XML_ELEMENTS) "
                                         "together with the file's other XML parts"),
              std::string::npos)
        << e.what();
  }
}

// What a package read keeps as it was is written back as it was stored, not deflated again
// (at whatever level is asked); what is replaced is deflated at the level asked.
TEST(ArchiveLevels, PartsKeptAsReadAreCopiedAsStored) {
  const Package p = SamplePackage();
  const std::string smallest = p.ToBytes(kSmallestDeflateLevel);
  ASSERT_LT(smallest.size(), p.ToBytes(kFastestDeflateLevel).size());
  Package read = Package::FromBytes(smallest, "kept.docx");
  EXPECT_EQ(read.ToBytes(kFastestDeflateLevel).size(), smallest.size());
  auto expectParts = [&](const std::string& bytes, const std::string& document, const char* what) {
    const Package back = Package::FromBytes(bytes, "back.docx");
    ASSERT_EQ(back.Names(), p.Names()) << what;
    for (const auto& n : p.Names()) {
      EXPECT_EQ(*back.Part(n), n == "word/document.xml" ? document : *p.Part(n)) << n << ": " << what;
    }
  };
  // A part taken out (to be parsed in place) is still written, as it was stored.
  const std::optional<std::string> taken = read.TakeStored("word/document.xml");
  ASSERT_TRUE(taken);
  EXPECT_EQ(*taken, *p.Part("word/document.xml"));
  EXPECT_EQ(*read.Part("word/document.xml"), "");
  EXPECT_EQ(read.ToBytes(kFastestDeflateLevel).size(), smallest.size());
  expectParts(read.ToBytes(kFastestDeflateLevel), *taken, "taken");
  // One part given anew for one writing, the package left as it is.
  DeflatedPart given;
  given.Append("<w:document/>");
  given.Finish();
  expectParts(read.ToBytesWith("word/document.xml", given), "<w:document/>", "written with");
  EXPECT_EQ(read.ToBytes(kFastestDeflateLevel).size(), smallest.size());
  // Replaced: deflated at the level asked, and no longer a part as read.
  read.SetPart("word/document.xml", *taken);
  EXPECT_FALSE(read.TakeStored("word/document.xml"));
  const std::string rewritten = read.ToBytes(kFastestDeflateLevel);
  EXPECT_GT(rewritten.size(), smallest.size());
  expectParts(rewritten, *taken, "replaced");
  // A package made in memory has nothing stored to copy.
  Package made = SamplePackage();
  EXPECT_FALSE(made.TakeStored("word/document.xml"));
}

// A part deflated while it is appended (by a thread of its own) holds what was appended, in
// order, with its checksum, however many pieces wait; one dropped unfinished goes quietly; and
// nothing is appended once it is finished.
TEST(DeflatedParts, HoldWhatWasAppendedInOrder) {
  std::string whole;
  DeflatedPart part(kFastestDeflateLevel);
  for (int i = 0; i < 3000; ++i) {  // some tens of megabytes: more than may wait at once
    std::string piece = "<w:p>" + std::to_string(i) + "</w:p>";
    piece.append(static_cast<size_t>(i % 97) * 131, static_cast<char>('a' + i % 26));
    whole += piece;
    part.Append(piece);
  }
  part.Finish();
  EXPECT_TRUE(part.Finished());
  EXPECT_EQ(part.Size(), whole.size());
  EXPECT_EQ(part.Crc(), static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(whole.data()), static_cast<uInt>(whole.size()))));
  z_stream z{};
  ASSERT_EQ(inflateInit2(&z, -MAX_WBITS), Z_OK);
  std::string back(whole.size() + 1, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(part.Bytes().data()));
  z.avail_in = static_cast<uInt>(part.Bytes().size());
  z.next_out = reinterpret_cast<Bytef*>(back.data());
  z.avail_out = static_cast<uInt>(back.size());
  EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
  back.resize(back.size() - z.avail_out);
  inflateEnd(&z);
  EXPECT_EQ(back, whole);
  EXPECT_THROW(part.Append("more"), FileSaveError);
  {
    DeflatedPart dropped;
    for (int i = 0; i < 100; ++i) dropped.Append(std::string(100000, 'x'));
  }
}

}  // namespace
}  // namespace zk::office
