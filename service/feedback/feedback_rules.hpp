#pragma once
// What the service accepts as feedback: pure, no SQL, no HTTP.
#include <cstddef>
#include <string_view>

namespace cv::service::feedback {

// The whole request: a text of 500 characters and a picture the page keeps under 900,000
// characters fit well within it.
constexpr std::size_t max_body_bytes = 1536 * 1024;
constexpr std::size_t min_content_characters = 5;
constexpr std::size_t max_content_characters = 500;

bool valid_kind(std::string_view kind);
// new, resolved or invalid: how the staff marked an item.
bool valid_status(std::string_view status);
// 5 to 500 characters (the text already trimmed).
bool valid_content(std::string_view content);
// "data:image/jpeg;base64," then base64 whose bytes begin as a JPEG file does.
bool valid_jpeg_data_url(std::string_view url);

}  // namespace cv::service::feedback
