/*
 * Makes upright boxes and puts lines in reading order: one sort by vertical centre, then a sort by
 * left edge inside each row cut from that order.
 */
#include "service/riven/ocr_lines.hpp"

#include <algorithm>

namespace cv::service::riven {
namespace {

// Twice the vertical centre, to stay in whole pixels.
int doubled_centre(const OcrLine& line) {
  return line.top() + line.bottom();
}

}  // namespace

OcrLine line_in_box(std::string text, double score, Point top_left, Point bottom_right) {
  return {std::move(text),
          score,
          {top_left, Point{bottom_right.x, top_left.y}, bottom_right, Point{top_left.x, bottom_right.y}}};
}

std::vector<OcrLine> in_reading_order(std::vector<OcrLine> lines) {
  std::stable_sort(lines.begin(), lines.end(),
                   [](const OcrLine& a, const OcrLine& b) { return doubled_centre(a) < doubled_centre(b); });
  auto row_start = lines.begin();
  while (row_start != lines.end()) {
    const OcrLine& first = *row_start;
    // Both sides are doubled: after a first line from y 10 to 30 the limit is 60, so a line from
    // 20 to 38 (58) joins its row and one from 24 to 40 (64) starts the next.
    auto row_end = std::find_if(row_start + 1, lines.end(),
                                [&](const OcrLine& line) { return doubled_centre(line) > 2 * first.bottom(); });
    std::stable_sort(row_start, row_end, [](const OcrLine& a, const OcrLine& b) { return a.left() < b.left(); });
    row_start = row_end;
  }
  return lines;
}

}  // namespace cv::service::riven
