/*
 * Turns a stream name and a period into a repeatable number sequence. The constructor mixes both
 * into state_, which next advances, and the other methods build on next. The order and number of
 * calls therefore decide what later calls return.
 */
#include "service/world/draw.hpp"

#include <numeric>
#include <utility>

namespace cv::service::world {

Draw::Draw(std::string_view stream, std::int64_t period) {
  // FNV-1a of the stream's name, mixed with the period.
  std::uint64_t hash = 1469598103934665603ULL;
  for (unsigned char c : stream) hash = (hash ^ c) * 1099511628211ULL;
  state_ = hash ^ (static_cast<std::uint64_t>(period) * 0x9E3779B97F4A7C15ULL);
}

// splitmix64
std::uint64_t Draw::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::size_t Draw::below(std::size_t n) {
  // An empty range answers 0 without advancing the sequence.
  return n == 0 ? 0 : static_cast<std::size_t>(next() % n);
}

std::int64_t Draw::between(std::int64_t lo, std::int64_t hi) {
  // Needs lo <= hi; between(1, 3) adds 0, 1 or 2 to 1.
  return lo + static_cast<std::int64_t>(below(static_cast<std::size_t>(hi - lo + 1)));
}

std::vector<std::size_t> Draw::distinct(std::size_t n, std::size_t count) {
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  // The whole list is shuffled before the cut, so count does not change how many draws are used.
  for (std::size_t i = n; i > 1; --i) std::swap(order[i - 1], order[below(i)]);
  if (count < n) order.resize(count);
  return order;
}

}  // namespace cv::service::world
