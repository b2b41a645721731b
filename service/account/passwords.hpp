#pragma once
// Password storage: libsodium's salted, memory-hard hash at its interactive limits, in the
// self-describing text form that carries its own salt and parameters.
#include <string>
#include <string_view>

#include "src/common/result.hpp"

namespace cv::service::account {

cv::result<std::string> hash_password(std::string_view password);
bool password_matches(const std::string& stored_hash, std::string_view password);

}  // namespace cv::service::account
