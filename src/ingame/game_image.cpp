#include "src/ingame/game_image.hpp"

#include <algorithm>

namespace cv {
namespace {

constexpr std::string_view kGameImage = "warframe.x64.exe";

// Only ASCII letters fold: a locale's idea of case must not make another name the game's.
char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool is_game_image(std::string_view image_path) {
  const auto separator = image_path.find_last_of("\\/");
  const auto name = separator == std::string_view::npos ? image_path : image_path.substr(separator + 1);
  return std::ranges::equal(name, kGameImage, [](char a, char b) { return ascii_lower(a) == b; });
}

}  // namespace cv
