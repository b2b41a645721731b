#pragma once
// How much the service holds at once. An open event stream keeps one worker thread for its
// whole life, so streams have their own cap and the worker pool is that cap plus the workers
// that ordinary requests can always count on: a crowd of listeners never starves a request.
#include <cstddef>

namespace cv::service {

constexpr std::size_t max_event_streams = 1024;
constexpr std::size_t request_workers = 64;
constexpr std::size_t max_worker_threads = max_event_streams + request_workers;
// Frames waiting for one slow client before it is dropped and has to reconnect.
constexpr std::size_t stream_queue_limit = 256;

}  // namespace cv::service
