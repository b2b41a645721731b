/*
 * Checks a store that hands out bytes once, under a path made by put, and forgets them after a
 * time limit. The tests that depend on time pass in a clock they move by hand, so no test has to
 * wait.
 */
#include "src/platform/assets/one_shot_bytes.hpp"

#include <gtest/gtest.h>

namespace cv {
namespace {

using namespace std::chrono_literals;

// The returned reader points back at this object, so the clock must outlive the store and is
// declared before it.
struct ManualClock {
  std::chrono::steady_clock::time_point now{};
  OneShotBytes::Clock reader() {
    return [this] { return now; };
  }
};

TEST(OneShotBytes, ServesBytesOnceUnderAnUnguessablePath) {
  OneShotBytes bytes;
  const auto first = bytes.put({1, 2, 3});
  const auto second = bytes.put({4});
  EXPECT_TRUE(first.starts_with(kBytesPathPrefix));
  EXPECT_NE(first, second);
  EXPECT_EQ(bytes.take(first), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(bytes.take(first), std::nullopt);
  EXPECT_EQ(bytes.take("/__shell_bytes/unknown"), std::nullopt);
}

TEST(OneShotBytes, UnclaimedBytesExpire) {
  struct Case {
    std::chrono::seconds waited;
    bool served;
  };
  // The limit is exclusive: 29 seconds still serves, exactly 30 does not.
  const Case cases[] = {{0s, true}, {29s, true}, {30s, false}, {31s, false}, {3600s, false}};
  for (const auto& c : cases) {
    ManualClock clock;
    OneShotBytes bytes(clock.reader());
    const auto path = bytes.put({7});
    clock.now += c.waited;
    EXPECT_EQ(bytes.take(path).has_value(), c.served) << c.waited.count() << " s";
  }
}

TEST(OneShotBytes, ExpiredBytesAreReleasedWithoutBeingAskedFor) {
  ManualClock clock;
  OneShotBytes bytes(clock.reader());
  bytes.put(std::vector<std::uint8_t>(1 << 20));
  clock.now += 20s;
  const auto young = bytes.put({1});
  EXPECT_EQ(bytes.waiting_count(), 2u);
  clock.now += 15s;
  // The first entry is now 35 seconds old and gone, the second only 15 and still waiting.
  EXPECT_EQ(bytes.waiting_count(), 1u);
  EXPECT_EQ(bytes.take(young), (std::vector<std::uint8_t>{1}));
}

}  // namespace
}  // namespace cv
