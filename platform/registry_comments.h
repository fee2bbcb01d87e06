// The comments of a settings file (lines starting with ';') kept across a write: the writer
// builds the file's text from the key tree, which holds no comments, and this puts each block
// of comment lines of the old text back before the line it stood before (the same key line or
// the same value of the same key).  A block whose line is gone goes before its key's line,
// or, when the key is gone too, to the end of the file.
#pragma once

#include <string>
#include <string_view>

namespace zk::platform {

std::string KeepComments(std::string_view oldText, std::string newText);

}  // namespace zk::platform
