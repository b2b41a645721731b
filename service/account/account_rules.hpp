#pragma once
// What the service accepts as a game ID, an address, a password and a mailed code. The page
// checks the same rules first; the service checks them again because any client may call it.
#include <string_view>

namespace cv::service::account {

// A Latin letter, then 2 to 15 Latin letters, digits or "_".
bool valid_username(std::string_view name);
// Something before and after one "@", no white space or control characters, at most 254 bytes.
bool valid_email(std::string_view email);
// 6 to 128 characters, each printable ASCII other than space.
bool valid_new_account_password(std::string_view password);
// At least 6 and at most 128 characters of any kind: the reset form checks only the length.
bool valid_reset_password(std::string_view password);
// Exactly six decimal digits.
bool valid_code(std::string_view code);

}  // namespace cv::service::account
