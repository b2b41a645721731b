#pragma once
// Serving a subscription as a server-sent-event stream over the HTTP library: the reconnect
// delay first, then the opening frames, then every frame the hub queues, with a comment line
// whenever the stream has been quiet for a while so that proxies and clients keep it open.
#include <functional>
#include <memory>
#include <vector>

#include "service/core/event_hub.hpp"

namespace httplib {
struct Response;
}

namespace cv::service {

// What a page's event source waits before it reconnects.
constexpr int stream_retry_ms = 3000;

// A stream a handler opens: its subscription, the frames it starts with, and what runs once
// when it is over, whichever side ended it.
struct EventStream {
  std::shared_ptr<Subscription> subscription;
  std::vector<Frame> opening;
  std::function<void()> on_end;
};

void serve_event_stream(httplib::Response& res, EventStream stream);

// One frame in the wire format; data may hold line breaks.
std::string frame_text(const Frame& frame);

}  // namespace cv::service
