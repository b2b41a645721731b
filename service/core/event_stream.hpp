#pragma once
// An event stream as a route opens it: the reconnect delay first, then the opening frames, then
// every frame the hub queues, with a comment line whenever the stream has been quiet for a
// while so that proxies and clients keep it open.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "service/core/event_hub.hpp"

namespace cv::service {

// What a page's event source waits before it reconnects.
constexpr int stream_retry_ms = 3000;
// A quiet stream writes a comment this often; it also bounds how long a vanished client goes
// unnoticed where nothing else watches its socket.
constexpr auto stream_keep_alive_every = std::chrono::seconds(15);

// A stream a handler opens: its subscription, the frames it starts with, and what runs once
// when it is over, whichever side ended it.
struct EventStream {
  std::shared_ptr<Subscription> subscription;
  std::vector<Frame> opening;
  std::function<void()> on_end;
};

// One frame in the wire format; data may hold line breaks.
std::string frame_text(const Frame& frame);
// The reconnect delay, sent before the first frame.
std::string retry_text();
// The comment a quiet stream writes.
std::string keep_alive_text();

}  // namespace cv::service
