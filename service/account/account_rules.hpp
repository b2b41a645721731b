#pragma once
// What the service accepts as a game ID, an address, a password and a mailed code. The page
// checks the same rules first; the service checks them again because any client may call it.
#include <cstdint>
#include <string_view>

namespace cv::service::account {

// A Latin letter, then 2 to 15 Latin letters, digits or "_".
bool valid_username(std::string_view name);
// The seeded administrator's game ID, and the fixed paths under /api/user/ ("titles", "rounds"),
// in any case: a trader page reached by name must never be one of those.
bool reserved_username(std::string_view name);
// Something before and after one "@", no white space or control characters, at most 254 bytes.
bool valid_email(std::string_view email);
// The one password rule of registration, reset and change: 6 to 128 characters, each
// printable ASCII other than space.
bool valid_password(std::string_view password);
// Exactly six decimal digits.
bool valid_code(std::string_view code);

// Wrong code guesses one account may make for one purpose within a day, across every code it
// is sent: each code also dies after a few, but resends would otherwise start the count anew.
constexpr std::int64_t code_guesses_per_day = 20;
constexpr std::int64_t code_guess_window_ms = 24 * 60 * 60 * 1000;

// An account's wrong guesses since `window_start` (Unix ms).
struct CodeGuesses {
  std::int64_t window_start = 0;
  std::int64_t wrong = 0;
};

// Milliseconds until the account may guess again at `now`; 0 when it may.
std::int64_t code_guess_wait(const CodeGuesses& guesses, std::int64_t now);
// The count after one more wrong guess at `now`: a day after the window opened, a new one opens.
CodeGuesses with_wrong_guess(const CodeGuesses& guesses, std::int64_t now);

}  // namespace cv::service::account
