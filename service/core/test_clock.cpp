/*
 * Moves the shared clock forward by a requested number of milliseconds and answers the time it
 * then shows.
 */
#include "service/core/test_clock.hpp"

#include <memory>

#include "service/core/request.hpp"

namespace cv::service {
namespace {

// Forward only, and at most a year at a time.
constexpr std::int64_t max_step_ms = 366LL * 24 * 3'600'000;

cv::result<Reply> on_advance(Clock& clock, Call& call) {
  auto body = read_json_body(call);
  if (!body) return Reply(bad_input(body.error()));
  auto step = integer_field(*body, "advanceMs");
  if (!step) return Reply(bad_input(step.error()));
  // Both ends are allowed: 0 leaves the time as it was and just reads it.
  if (*step < 0 || *step > max_step_ms) return Reply(bad_input("advanceMs 须在 0 到一年之间"));
  clock.advance(std::chrono::milliseconds(*step));
  return Reply({{"now", iso_utc_millis(clock.now_ms())}});
}

}  // namespace

void register_test_clock(Router& router, Clock& clock) {
  // The empty deleter lends the caller's clock to the route without owning it, so the clock must
  // outlive the router.
  router.post("/api/test/clock", Access::open, std::shared_ptr<Clock>(&clock, [](Clock*) {}), on_advance);
}

}  // namespace cv::service
