#pragma once
// A route for end-to-end tests only, registered when the service starts with --test-clock:
// POST /api/test/clock {advanceMs} moves the clock forward, so a test sees what an hour does
// without waiting an hour. Without the flag the path does not exist.
#include "service/core/clock.hpp"
#include "service/core/router.hpp"

namespace cv::service {

void register_test_clock(Router& router, Clock& clock);

}  // namespace cv::service
