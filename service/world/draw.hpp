#pragma once
// Seeded draws: the same stream name and period always give the same sequence, so a
// generated module holds still through its period and changes when the next one begins.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace cv::service::world {

class Draw {
 public:
  Draw(std::string_view stream, std::int64_t period);

  std::uint64_t next();
  // 0 .. n - 1 (0 when n is 0).
  std::size_t below(std::size_t n);
  // lo .. hi, both included.
  std::int64_t between(std::int64_t lo, std::int64_t hi);
  // `count` different indexes below n (all of them, shuffled, when n is not larger).
  std::vector<std::size_t> distinct(std::size_t n, std::size_t count);
  template <class List>
  const auto& pick(const List& list) {
    return list[below(list.size())];
  }

 private:
  std::uint64_t state_;
};

}  // namespace cv::service::world
