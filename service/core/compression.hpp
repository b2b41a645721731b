#pragma once
// Compression of answers, decided here rather than by the HTTP library: the library picks
// brotli whenever "br" appears in Accept-Encoding (even refused as "br;q=0"), compresses at
// brotli's slowest setting (seconds for the relic table), and has no size floor.
#include <cstddef>
#include <string>
#include <string_view>

#include "src/common/result.hpp"

namespace cv::service {

enum class Coding { identity, gzip, brotli };

// The coding to answer with, by the client's Accept-Encoding: the one it rates higher,
// brotli on a tie; q=0 refuses a coding, and "*" stands for any coding not named.
Coding preferred_coding(std::string_view accept_encoding);

// Text-like answers from a small size up; never event streams, whose frames must leave at once.
bool worth_compressing(std::string_view content_type, std::size_t size);

// Per request a quick setting; an answer compressed once and kept affords a thorough one.
enum class Effort { per_request, kept };

cv::result<std::string> compress(std::string_view data, Coding coding, Effort effort = Effort::per_request);

// The Content-Encoding value; empty for identity.
std::string_view coding_name(Coding coding);

}  // namespace cv::service
