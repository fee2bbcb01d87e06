// The accessories' small pictures (data/accessories/pictures.tsv): the notepad's size grip,
// installed in the program folder as "sizegrip.ico", its drag handle, the calendar's arrows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/bitmap.h"

namespace zk::accessories {

// A picture by its name ("sizegrip.ico", "drag-handle", "arrow-up", "arrow-down"); read and
// checked once.  Throws std::logic_error for a name the data has not.
const platform::Bitmap& Picture(std::string_view name);

// The picture files of the program folder: a file by its full path, when it is there.
std::optional<platform::Bitmap> ProgramFolderPicture(std::u16string_view programFolder, std::u16string_view path);

}  // namespace zk::accessories
