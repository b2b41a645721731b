/*
 * Judges the form of account input and does the arithmetic for limiting wrong code guesses,
 * without touching the database. code_guess_wait reads a count, and with_wrong_guess returns the
 * next one without changing its argument, so the caller has to store the result. Both treat the
 * window as over at the same instant.
 */
#include "service/account/account_rules.hpp"

#include <algorithm>
#include <cctype>

#include "service/account/feature.hpp"

namespace cv::service::account {
namespace {

constexpr std::size_t max_email_bytes = 254;
constexpr std::size_t min_password = 6;
constexpr std::size_t max_password = 128;

bool is_latin_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

bool valid_username(std::string_view name) {
  if (name.size() < 3 || name.size() > 16 || !is_latin_letter(name.front())) return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return is_latin_letter(c) || is_digit(c) || c == '_'; });
}

bool reserved_username(std::string_view name) {
  constexpr std::string_view held[] = {seeded_admin_username, "titles", "rounds"};
  return std::any_of(std::begin(held), std::end(held), [&](std::string_view word) {
    // Only the name is lowered, so the held words must be written in lower case: "Titles" matches
    // "titles".
    return std::equal(name.begin(), name.end(), word.begin(), word.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  });
}

bool valid_email(std::string_view email) {
  if (email.empty() || email.size() > max_email_bytes) return false;
  auto at = email.find('@');
  // Refuses "@b", "a@" and "a@b@c"; "a@b" passes, as no dot is required.
  if (at == 0 || at == std::string_view::npos || at + 1 == email.size() || email.find('@', at + 1) != email.npos) {
    return false;
  }
  return std::none_of(email.begin(), email.end(), [](char c) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would count as control
    // characters without the cast.
    auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
  });
}

bool valid_password(std::string_view password) {
  if (password.size() < min_password || password.size() > max_password) return false;
  return std::all_of(password.begin(), password.end(), [](char c) { return c >= 0x21 && c <= 0x7E; });
}

bool valid_code(std::string_view code) {
  return code.size() == 6 && std::all_of(code.begin(), code.end(), is_digit);
}

std::int64_t code_guess_wait(const CodeGuesses& guesses, std::int64_t now) {
  const std::int64_t window_end = guesses.window_start + code_guess_window_ms;
  if (guesses.wrong < code_guesses_per_day || now >= window_end) return 0;
  // With a window opened at 1000, 20 wrong guesses and now at 3601000, this gives 86401000 -
  // 3601000 = 82800000 ms, or 23 hours.
  return window_end - now;
}

CodeGuesses with_wrong_guess(const CodeGuesses& guesses, std::int64_t now) {
  // The first wrong guess opens the window and later ones leave its start alone, so it does not
  // slide.
  if (guesses.wrong == 0 || now >= guesses.window_start + code_guess_window_ms) return {now, 1};
  return {guesses.window_start, guesses.wrong + 1};
}

}  // namespace cv::service::account
