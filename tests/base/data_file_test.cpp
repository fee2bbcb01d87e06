// The reader of the data files' tab-separated text: records keep their file and line, the
// strict reader checks the header and every record's columns.
#include <gtest/gtest.h>

#include "base/data_file.h"

namespace zk {
namespace {

TEST(DataFile, RecordsKeepTheirLines) {
  const auto records = ParseTsv("# comment\nh1\th2\n\na\tb\r\n# more\nc\n", "f.tsv");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].line, 4);
  EXPECT_EQ(records[0].Field(1), "b");
  EXPECT_EQ(records[1].line, 6);
  EXPECT_EQ(records[1].Field(1), "");
  EXPECT_EQ(records[1].file, "f.tsv");
}

TEST(DataFile, StrictReaderChecksHeaderAndColumns) {
  struct Case {
    const char* text;
    const char* error;  // "" when the text reads
  };
  const Case cases[] = {
      {"a\tb\n1\t2\n", ""},
      {"# only a comment\n", "t.tsv: no header line"},
      {"a\tc\n1\t2\n", "t.tsv:1: the header must name the columns a b"},
      {"a\n1\n", "t.tsv:1: the header must name the columns a b"},
      {"a\tb\n1\t2\n\n1\n", "t.tsv:4: 1 columns, the header names 2"},
      {"a\tb\n1\t2\t\n", "t.tsv:2: 3 columns, the header names 2"},
  };
  for (const Case& c : cases) {
    if (*c.error == 0) {
      EXPECT_EQ(ReadTsv(c.text, "t.tsv", {"a", "b"}).size(), 1u) << c.text;
      continue;
    }
    try {
      ReadTsv(c.text, "t.tsv", {"a", "b"});
      ADD_FAILURE() << c.text;
    } catch (const DataFileError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
  const EmbeddedFile files[] = {{"x.tsv", "a\n"}};
  EXPECT_EQ(FindDataFile(files, "x.tsv"), "a\n");
  EXPECT_THROW(FindDataFile(files, "y.tsv"), DataFileError);
}

}  // namespace
}  // namespace zk
