#include "office/word.h"

#include "office/errors.h"

namespace zk::office::word {

namespace {

std::vector<std::u16string> WordBarNames() {
  return {u"Menu Bar",    u"Standard",   u"Formatting", u"Tools",        u"Table",          u"Edit",
          u"Table Text",  u"Text",       u"Tables",     u"Whole Tables", u"Whole Table",    u"Spelling",
          u"Table Cells", u"Lists",      u"Table Lists", u"Table Headings", u"Headings"};
}

}  // namespace

Application::Application(platform::Forms& forms) : Host(u"Microsoft Word", WordBarNames(), forms) {}
Application::~Application() = default;

Document& Application::Open(const std::filesystem::path& file) {
  documents_.push_back(Document::Open(file));
  return *documents_.back();
}

Document& Application::Add() {
  documents_.push_back(std::make_unique<Document>());
  return *documents_.back();
}

Document& Application::ActiveDocument() {
  if (documents_.empty()) ThrowWordError(4248, "This command is not available because no document is open.");
  return *documents_.back();
}

}  // namespace zk::office::word
