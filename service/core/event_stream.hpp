#pragma once
// Serving a subscription as a server-sent-event stream over the HTTP library: the reconnect
// delay first, then the opening frames, then every frame the hub queues, with a comment line
// whenever the stream has been quiet for a while so that proxies and clients keep it open.
#include <httplib.h>

#include <functional>
#include <memory>
#include <vector>

#include "service/core/event_hub.hpp"

namespace cv::service {

// What a page's event source waits before it reconnects.
constexpr int stream_retry_ms = 3000;

// `on_end` runs once when the stream is over, whichever side ended it.
void serve_event_stream(httplib::Response& res, std::shared_ptr<Subscription> subscription, std::vector<Frame> opening,
                        std::function<void()> on_end);

// One frame in the wire format; data may hold line breaks.
std::string frame_text(const Frame& frame);

}  // namespace cv::service
