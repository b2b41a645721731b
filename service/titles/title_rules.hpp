#pragma once
// What a title may be and who may wear it; no SQL, no HTTP.
#include <string_view>

#include "service/core/reply.hpp"

namespace cv::service::titles {

// "#" and 3 to 8 hexadecimal digits: the only colours a title is stored with, so that a
// colour reaches the pages' style bindings as a colour and nothing else.
bool is_title_color(std::string_view color);

Verdict check_new_title(std::string_view display_name, std::string_view color);
Verdict check_owned(bool owned);

}  // namespace cv::service::titles
