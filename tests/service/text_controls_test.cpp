// Controls and direction marks: refused in names, dropped from messages with line breaks kept.
#include "service/core/text_controls.hpp"

#include <gtest/gtest.h>

#include <string>

namespace cv::service {
namespace {

TEST(TextControls, FoundAndDropped) {
  struct {
    std::string text;
    bool has;
    std::string kept;
  } cases[] = {
      {"光辉核桃车", false, "光辉核桃车"},
      {"é ü – — “ok”", false, "é ü – — “ok”"},
      {"a\nb", true, "a\nb"},
      {"a\r\nb\rc", true, "a\nb\nc"},
      {"a\tb", true, "ab"},
      {std::string("a\0b", 3), true, "ab"},
      {"a\x7F"
       "b",
       true, "ab"},
      {"a\xC2\x85"
       "b",
       true, "ab"},  // U+0085
      {"a\xC2\x9F"
       "b",
       true, "ab"},  // U+009F
      {"a\xC2\xA0"
       "b",
       false,
       "a\xC2\xA0"
       "b"},  // U+00A0 is a space
      {"gnp.\xE2\x80\xAE"
       "exe",
       true, "gnp.exe"},  // U+202E
      {"x\xE2\x80\xAA"
       "y",
       true, "xy"},  // U+202A
      {"x\xE2\x81\xA6"
       "y\xE2\x81\xA9",
       true, "xy"},  // U+2066, U+2069
      {"x\xE2\x80\x8F"
       "y",
       true, "xy"},  // U+200F
      {"x\xE2\x80\x94"
       "y",
       false,
       "x\xE2\x80\x94"
       "y"},  // U+2014
  };
  for (const auto& c : cases) {
    EXPECT_EQ(has_controls(c.text), c.has) << c.text;
    EXPECT_EQ(without_controls(c.text), c.kept) << c.text;
  }
}

}  // namespace
}  // namespace cv::service
