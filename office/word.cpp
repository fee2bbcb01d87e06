/*
 * Makes Word's Host with its command bar names and owns its documents. Each opened or added
 * document is appended as a unique_ptr, so the references returned stay valid as the vector grows,
 * and the active document is the last one appended.
 */
#include "office/word.h"

#include "office/errors.h"

namespace zk::office {

namespace {

std::vector<std::u16string> WordBarNames() {
  return {u"Menu Bar",    u"Standard",   u"Formatting", u"Tools",        u"Table",          u"Edit",
          u"Table Text",  u"Text",       u"Tables",     u"Whole Tables", u"Whole Table",    u"Spelling",
          u"Table Cells", u"Lists",      u"Table Lists", u"Table Headings", u"Headings"};
}

}  // namespace

WordApplication::WordApplication(platform::Forms& forms) : Host(u"Microsoft Word", WordBarNames(), forms) {}
WordApplication::~WordApplication() = default;

Document& WordApplication::Open(const std::filesystem::path& file) {
  documents_.push_back(Document::Open(file));
  return *documents_.back();
}

Document& WordApplication::Add() {
  documents_.push_back(std::make_unique<Document>());
  return *documents_.back();
}

Document& WordApplication::ActiveDocument() {
  // With no document open this throws Word's error 4248 instead of reading from an empty vector.
  if (documents_.empty()) ThrowWordError(4248, "This command is not available because no document is open.");
  return *documents_.back();
}

}  // namespace zk::office
