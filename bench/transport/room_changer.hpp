#pragma once
// Every room's host changes its relic once a second, the rooms spread evenly over the second.
#include <vector>

#include "bench/transport/paced_requests.hpp"
#include "bench/transport/seed.hpp"

namespace cv_bench {

PacedRequests room_changes(Loop& loop, int port, const std::vector<SeededRoom>& rooms, int connections);

}  // namespace cv_bench
