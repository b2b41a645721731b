#pragma once
// What a web file is, by its name: the one table that the shell's asset server and the
// service share, so the stored copy and the served copy of the app are labelled alike.
#include <string>
#include <string_view>

namespace cv {

// The bare media type ("text/javascript", "image/webp") by the extension of the last path
// segment, in any case; "application/octet-stream" when the extension is unknown or absent.
std::string_view media_type_for_name(std::string_view name);

// The Content-Type header value for an HTTP answer: text types say UTF-8, as every built
// file is written.
std::string content_type_for_name(std::string_view name);

}  // namespace cv
