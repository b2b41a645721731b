#pragma once
// A recognised line of text as the pages read it, and the order they read the lines in.
#include <array>
#include <string>
#include <vector>

namespace cv::service::riven {

struct Point {
  int x = 0;
  int y = 0;
};

struct OcrLine {
  std::string text;
  double score = 0;  // the engine's confidence, 0..1
  // Clockwise from the top-left: top-left, top-right, bottom-right, bottom-left, in pixels of
  // the image as sent.
  std::array<Point, 4> box;

  int top() const { return box[0].y; }
  int bottom() const { return box[2].y; }
  int left() const { return box[0].x; }
};

// The line of an upright box from its top-left corner to its bottom-right one.
OcrLine line_in_box(std::string text, double score, Point top_left, Point bottom_right);

// Top to bottom, and left to right within a row: a line belongs to the row of the line above
// it when its vertical centre lies within that row's first line. So a card's title, above
// its stat lines, comes first, and a value beside its name follows the name.
std::vector<OcrLine> in_reading_order(std::vector<OcrLine> lines);

}  // namespace cv::service::riven
