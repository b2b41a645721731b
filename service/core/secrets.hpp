#pragma once
// Random tokens and codes from the system's secure source, and the digest under which a
// token is stored, so a copy of the database never holds a usable session.
#include <string>
#include <string_view>

namespace cv::service {

// 32 random bytes as 64 lower-case hex digits.
std::string random_token();

// `count` random decimal digits, each drawn uniformly.
std::string random_digits(int count);

// SHA-256 of the text as 64 lower-case hex digits.
std::string digest_hex(std::string_view text);

}  // namespace cv::service
