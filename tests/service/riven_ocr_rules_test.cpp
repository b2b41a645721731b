// The order the pages read recognised lines in, as a table: no engine, no HTTP.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/riven/ocr_json.hpp"
#include "service/riven/ocr_lines.hpp"

namespace cv::service::riven {
namespace {

// A line drawn from (left, top) to (right, bottom), named by its text.
OcrLine line(const char* text, int left, int top, int right, int bottom) {
  // The score is fixed at 0.9, since these cases turn on the boxes alone.
  return line_in_box(text, 0.9, {left, top}, {right, bottom});
}

std::vector<std::string> texts(const std::vector<OcrLine>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l.text);
  return out;
}

// Lines whose heights overlap form a row, read from the left. In the "off level" case 204 to 232
// overlaps 200 to 230, so the value at left 40 comes before the name at 160. In the last case the
// boxes share only the edge at 130; if that made a row, "below" at left 10 would wrongly come
// first.
TEST(RivenOcrOrder, ReadsTopToBottomAndLeftToRightWithinARow) {
  const struct {
    const char* name;
    std::vector<OcrLine> found;
    std::vector<std::string> expected;
  } cases[] = {
      {"nothing", {}, {}},
      {"stats found before the title",
       {line("+45.2%", 40, 200, 140, 230), line("绝路", 40, 100, 200, 140), line("-21.7%", 40, 260, 140, 290)},
       {"绝路", "+45.2%", "-21.7%"}},
      {"value and name of one row, a little off level",
       {line("攻击速度", 160, 204, 300, 232), line("+45.2%", 40, 200, 140, 230)},
       {"+45.2%", "攻击速度"}},
      {"a short box beside a tall one shares its row",
       {line("B", 300, 110, 330, 130), line("A", 40, 100, 200, 160)},
       {"A", "B"}},
      {"rows that only touch stay apart",
       {line("below", 10, 130, 60, 160), line("above", 100, 100, 160, 130)},
       {"above", "below"}},
  };
  for (const auto& c : cases) EXPECT_EQ(texts(in_reading_order(c.found)), c.expected) << c.name;
}

// The corners run top-left, top-right, bottom-right, bottom-left, so a box from (12, 30) to (180,
// 58) has (180, 30) as its second corner.
TEST(RivenOcrOrder, BoxIsFourCornersClockwiseFromTheTopLeft) {
  nlohmann::json body = to_json({line("变焦 -21.7%", 12, 30, 180, 58)});
  EXPECT_EQ(body["lines"][0]["box"], nlohmann::json::parse("[[12,30],[180,30],[180,58],[12,58]]"));
  EXPECT_EQ(body["lines"][0]["text"], "变焦 -21.7%");
  EXPECT_DOUBLE_EQ(body["lines"][0]["score"].get<double>(), 0.9);
}

}  // namespace
}  // namespace cv::service::riven
