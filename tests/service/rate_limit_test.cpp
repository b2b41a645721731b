// The in-memory limiter: a sliding window per key, a bounded number of keys, and places taken
// atomically.
#include "service/core/rate_limit.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace cv::service {
namespace {

// RateLimit is driven with times passed in by the tests, so windows run out without any waiting.
// An answer of 0 means there is a place, and any other number is the time until one frees up. The
// last test uses real threads to compete for the same key.
TEST(RateLimit, WindowPerKey) {
  RateLimit limit(2, 60);
  const struct {
    const char* key;
    std::int64_t at;
    std::int64_t wait;
  } steps[] = {
      {"a", 1000, 0}, {"a", 1010, 0}, {"a", 1020, 40}, {"b", 1020, 0}, {"a", 1059, 1}, {"a", 1060, 0}, {"a", 1061, 9},
  };
  // With 2 places per 60, the events at 1000 and 1010 make 1020 wait until 1060, which is 40. The
  // refused takes use no place, so 1060 succeeds, and 1061 waits for 1010 + 60, which is 9.
  for (const auto& s : steps) EXPECT_EQ(limit.take(s.key, s.at), s.wait) << s.key << " at " << s.at;
}

TEST(RateLimit, KeysAreBoundedOldestForgottenFirst) {
  // The third argument caps the number of keys, so the fourth key pushes out "a".
  RateLimit limit(1, 60, 3);
  for (const char* key : {"a", "b", "c", "d"}) limit.note(key, 1000);
  EXPECT_EQ(limit.keys(), 3u);
  EXPECT_EQ(limit.wait("a", 1000), 0) << "the oldest key made room";
  EXPECT_EQ(limit.wait("d", 1000), 60);
}

TEST(RateLimit, KeysExpireAsNewEventsArrive) {
  RateLimit limit(5, 60);
  for (int i = 0; i < 1000; ++i) limit.note("guess" + std::to_string(i), 1000);
  EXPECT_EQ(limit.keys(), 1000u);
  limit.note("later", 1059);
  EXPECT_EQ(limit.keys(), 1001u) << "still inside the window";
  // At exactly 1060 the events of 1000 have expired, and their 1000 keys go with them.
  limit.note("later", 1060);
  EXPECT_EQ(limit.keys(), 1u);
}

TEST(RateLimit, GivenBackPlacesAreFreeAgain) {
  RateLimit limit(1, 60);
  EXPECT_EQ(limit.take("a", 1000), 0);
  EXPECT_EQ(limit.take("a", 1001), 59);
  // The place is returned by the time it was taken at. Without this, the take at 1002 would have
  // to wait 58.
  limit.give_back("a", 1000);
  EXPECT_EQ(limit.take("a", 1002), 0);
}

TEST(RateLimit, ParallelTakersGetNoMoreThanTheLimit) {
  RateLimit limit(10, 60);
  std::atomic<int> taken = 0;
  std::vector<std::thread> takers;
  for (int i = 0; i < 64; ++i) {
    takers.emplace_back([&] {
      if (limit.take("a", 1000) == 0) ++taken;
    });
  }
  // All threads must have finished before the count is read.
  for (auto& t : takers) t.join();
  EXPECT_EQ(taken, 10);
}

}  // namespace
}  // namespace cv::service
