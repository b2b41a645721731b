// What the service accepts as a game ID, an address, a password and a mailed code, as tables.
#include <gtest/gtest.h>

#include <string>

#include "service/account/account_rules.hpp"

namespace cv::service::account {
namespace {

// Three characters pass and two fail; sixteen pass and seventeen fail. Digits and underscores pass
// inside a name but not as its first character, which must be a letter.
TEST(AccountRules, GameIds) {
  struct {
    std::string name;
    bool valid;
  } cases[] = {
      {"Ash", true},
      {"a_1", true},
      {"Abcdefghijklmnop", true},  // 16
      {"ab", false},
      {"Abcdefghijklmnopq", false},  // 17
      {"1abc", false},
      {"_abc", false},
      {"ab c", false},
      {"ab-c", false},
      {"阿什", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(valid_username(c.name), c.valid) << c.name;
}

// An address needs exactly one "@" with text on both sides and no space or tab; a dot is not
// required, as "a@b" shows. "@b.cn" adds 5 bytes, so 249 letters make 254, the longest accepted,
// and 250 make 255.
TEST(AccountRules, Addresses) {
  struct {
    std::string email;
    bool valid;
  } cases[] = {
      {"a@b", true},
      {"tenno@example.com", true},
      {"@example.com", false},
      {"tenno@", false},
      {"tenno", false},
      {"a@b@c", false},
      {"te nno@example.com", false},
      {"tenno@exa\tmple.com", false},
      {std::string(249, 'a') + "@b.cn", true},  // 254 bytes
      {std::string(250, 'a') + "@b.cn", false},
  };
  for (const auto& c : cases) EXPECT_EQ(valid_email(c.email), c.valid) << c.email.substr(0, 40);
}

// Passwords run from 6 to 128 characters, without spaces or Chinese text: the Chinese one fails
// though its six characters are enough. Codes are exactly six digits, kept as text so that a
// leading zero counts.
TEST(AccountRules, PasswordsAndCodes) {
  // One rule for registration, reset and change.
  struct {
    std::string text;
    bool valid;
  } passwords[] = {
      {"12345", false},
      {"123456", true},
      {"pass word", false},
      {"密码密码密码", false},
      {std::string(128, 'x'), true},
      {std::string(129, 'x'), false},
  };
  for (const auto& p : passwords) EXPECT_EQ(valid_password(p.text), p.valid) << p.text.substr(0, 20);
  struct {
    const char* code;
    bool valid;
  } codes[] = {{"012345", true}, {"12345", false}, {"1234567", false}, {"12a456", false}, {"", false}};
  for (const auto& c : codes) EXPECT_EQ(valid_code(c.code), c.valid) << c.code;
}

// The wait is the time left in the window once the cap is reached. With a start of 1000, a guess
// at 2000 waits 1000 + day - 2000 = day - 1000, and one at 1000 + day waits nothing, as a new
// window starts there with a count of 1. A wrong guess inside the window raises the count, even
// past the cap, but leaves the start alone, so it never lengthens the wait.
TEST(AccountRules, WrongCodeGuessesPerDay) {
  constexpr std::int64_t day = code_guess_window_ms;
  constexpr std::int64_t cap = code_guesses_per_day;
  struct {
    CodeGuesses guesses;
    std::int64_t now;
    std::int64_t wait;
    CodeGuesses after_wrong;
  } cases[] = {
      {{0, 0}, 5000, 0, {5000, 1}},
      {{1000, cap - 1}, 2000, 0, {1000, cap}},
      {{1000, cap}, 2000, day - 1000, {1000, cap + 1}},
      {{1000, cap}, 1000 + day - 1, 1, {1000, cap + 1}},
      {{1000, cap}, 1000 + day, 0, {1000 + day, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(code_guess_wait(c.guesses, c.now), c.wait) << c.guesses.wrong << " at " << c.now;
    CodeGuesses after = with_wrong_guess(c.guesses, c.now);
    EXPECT_EQ(after.window_start, c.after_wrong.window_start) << c.guesses.wrong << " at " << c.now;
    EXPECT_EQ(after.wrong, c.after_wrong.wrong) << c.guesses.wrong << " at " << c.now;
  }
}

}  // namespace
}  // namespace cv::service::account
