#pragma once
// Which folder the opener shows for "reveal this item": the folder that holds it.
#include <string>
#include <string_view>

#include "src/common/result.hpp"

namespace cv {

// The file URI of the folder that contains `path`; the path must be absolute. A trailing
// separator does not change the item ("/a/b/" is shown in "/a"). The folder must exist
// and be a directory: the desktop opens whatever the URI names with its default program,
// so a file there would be run or shown rather than its folder.
result<std::string> containing_folder_uri(std::string_view path);

}  // namespace cv
