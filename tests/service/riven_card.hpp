#pragma once
// A riven card as a screenshot shows it, drawn here with Pango and Cairo: the weapon and riven
// name as its title above its stat lines, light text on a dark violet face in the middle of a
// dark screen. Tests and the benchmark send it to the service's text recognition.
#include <string>
#include <vector>

namespace cv::service::testing {

struct RivenCard {
  std::string title;
  std::vector<std::string> stats;
};

// A rectangle in pixels of the image.
struct DrawnBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct CardImage {
  std::string png;
  // Where each text's ink landed: the title first, then the stats in order.
  std::vector<DrawnBox> drawn;
};

// The card drawn into a `width`×`height` screen (at least 640×480).
CardImage riven_card_png(const RivenCard& card, int width = 1280, int height = 720);

// The card of the tests: a Chinese and Latin title and four stat lines.
RivenCard sample_riven_card();

}  // namespace cv::service::testing
