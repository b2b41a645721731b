#pragma once
// The placeholder picture of a mod: a card in its rarity's colour with its polarity's letter.
// Made only from fixed tables, so nothing a client sends ends up in the picture.
#include <string>
#include <string_view>

namespace cv::service::builds {

std::string mod_picture(std::string_view rarity, std::string_view polarity);

}  // namespace cv::service::builds
