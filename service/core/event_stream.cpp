#include "service/core/event_stream.hpp"

#include <httplib.h>

#include <chrono>

namespace cv::service {
namespace {

// The library ends a stream only when a write fails, so a client that went away is noticed at
// the next write: this bounds how long a vanished client holds its worker.
constexpr auto keep_alive_every = std::chrono::seconds(15);

// The provider runs many times on the one worker that serves the stream; this is its memory.
struct StreamState {
  std::shared_ptr<Subscription> subscription;
  std::vector<Frame> opening;
  std::uint64_t last_order = 0;
  bool opened = false;
};

bool write_text(httplib::DataSink& sink, const std::string& text) {
  return sink.write(text.data(), text.size());
}

bool write_frame(StreamState& state, httplib::DataSink& sink, const Frame& frame) {
  if (frame.order != 0) {
    if (frame.order <= state.last_order) return true;
    state.last_order = frame.order;
  }
  return write_text(sink, frame_text(frame));
}

bool write_opening(StreamState& state, httplib::DataSink& sink) {
  state.opened = true;
  std::string text = "retry: " + std::to_string(stream_retry_ms) + "\n\n";
  if (!write_text(sink, text)) return false;
  for (const auto& frame : state.opening) {
    if (!write_frame(state, sink, frame)) return false;
  }
  state.opening.clear();
  return true;
}

}  // namespace

std::string frame_text(const Frame& frame) {
  std::string out = "event: " + frame.event + "\n";
  std::size_t start = 0;
  for (;;) {
    std::size_t end = frame.data.find('\n', start);
    out += "data: " + frame.data.substr(start, end - start) + "\n";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out + "\n";
}

void serve_event_stream(httplib::Response& res, EventStream stream) {
  auto state = std::make_shared<StreamState>(StreamState{std::move(stream.subscription), std::move(stream.opening)});
  res.set_header("Cache-Control", "no-cache");
  res.set_header("X-Accel-Buffering", "no");
  res.set_chunked_content_provider(
      "text/event-stream; charset=utf-8",
      [state](std::size_t, httplib::DataSink& sink) {
        if (!state->opened) return write_opening(*state, sink);
        Frame frame;
        switch (state->subscription->next(std::chrono::steady_clock::now() + keep_alive_every, frame)) {
          case Subscription::Next::frame:
            return write_frame(*state, sink, frame);
          case Subscription::Next::idle:
            return write_text(sink, ": keep-alive\n\n");
          // Ending the response cleanly would leave the connection in the library's keep-alive
          // wait, holding its worker (and a stop) for seconds; a page reconnects on a new
          // connection either way, so the connection ends with the stream.
          case Subscription::Next::ended:
            return false;
        }
        return false;
      },
      // Also runs when the connection failed before the provider ever ran.
      [state, on_end = std::move(stream.on_end)](bool) {
        state->subscription->leave();
        state->subscription.reset();
        if (on_end) on_end();
      });
}

}  // namespace cv::service
