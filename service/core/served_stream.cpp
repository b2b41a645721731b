/*
 * Feeds one subscription's frames to a libmicrohttpd connection through a reader that is called
 * again and again. The reader drains the subscription into a text buffer, copies it out in pieces
 * and suspends the connection when nothing is due; wake resumes it. One mutex guards the buffer
 * and the state flags, so parking and waking cannot interleave. Closing or destroying the stream
 * ends the subscription once.
 */
#include "service/core/served_stream.hpp"

#include <microhttpd.h>

#include <algorithm>
#include <cstring>

namespace cv::service {

ServedStream::ServedStream(EventStream stream, MHD_Connection* connection, const std::atomic<bool>& stopping)
    : connection_(connection),
      stopping_(stopping),
      subscription_(std::move(stream.subscription)),
      opening_(std::move(stream.opening)),
      on_end_(std::move(stream.on_end)) {}

std::shared_ptr<ServedStream> ServedStream::open(EventStream stream, MHD_Connection* connection,
                                                 const std::atomic<bool>& stopping) {
  auto served = std::make_shared<ServedStream>(std::move(stream), connection, stopping);
  // The stream owns the subscription, which holds this callback; a shared pointer here would form
  // a cycle and keep both alive.
  served->subscription_->on_wake([weak = std::weak_ptr<ServedStream>(served)] {
    if (auto alive = weak.lock()) alive->wake();
  });
  return served;
}

// A stream that never reached its connection (the client went while the route ran) still
// ends exactly once.
ServedStream::~ServedStream() {
  finish();
}

ssize_t ServedStream::read(char* out, std::size_t room) {
  std::unique_lock lock(mutex_);
  if (hung_up_) return MHD_CONTENT_READER_END_WITH_ERROR;
  // New frames are taken only once the buffer is fully sent: 100 bytes with room for 40 go out as
  // 40, 40 and 20.
  if (sent_ == pending_.size()) {
    pending_.clear();
    sent_ = 0;
    bool open = take_frames();
    if (pending_.empty()) {
      // Tested only with an empty buffer, so text already taken is written before the stream ends.
      if (!open || stopping_) return MHD_CONTENT_READER_END_OF_STREAM;
      if (Clock::now() - last_write_ < stream_keep_alive_every) {
        // Set under the lock, so a wake arriving after the queue was found empty waits here and
        // then sees the parked connection.
        parked_ = true;
        MHD_suspend_connection(connection_);
        return 0;
      }
      pending_ = keep_alive_text();
    }
  }
  std::size_t count = std::min(room, pending_.size() - sent_);
  std::memcpy(out, pending_.data() + sent_, count);
  sent_ += count;
  last_write_ = Clock::now();
  return static_cast<ssize_t>(count);
}

bool ServedStream::take_frames() {
  if (!opened_) {
    opened_ = true;
    pending_ = retry_text();
    for (const auto& frame : opening_) append_frame(frame);
    opening_.clear();
  }
  Frame frame;
  for (;;) {
    switch (subscription_->take(frame)) {
      case Subscription::Next::frame:
        append_frame(frame);
        break;
      case Subscription::Next::idle:
        return true;
      case Subscription::Next::ended:
        return false;
    }
  }
}

void ServedStream::append_frame(const Frame& frame) {
  if (frame.order != 0) {
    // With last_order_ at 7, another 7 is dropped and 8 passes, so a frame present in both the
    // opening and the subscription is written once. Order 0 skips this test.
    if (frame.order <= last_order_) return;
    last_order_ = frame.order;
  }
  pending_ += frame_text(frame);
}

void ServedStream::wake() {
  std::lock_guard lock(mutex_);
  // An unparked reader needs no resume, and after close the connection must not be touched.
  if (!parked_ || closed_) return;
  parked_ = false;
  MHD_resume_connection(connection_);
}

void ServedStream::hang_up() {
  {
    // The lock ends with this block because wake takes the same non-recursive mutex.
    std::lock_guard lock(mutex_);
    hung_up_ = true;
  }
  wake();
}

void ServedStream::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  finish();
}

bool ServedStream::quiet_for(Clock::duration quiet) const {
  std::lock_guard lock(mutex_);
  return Clock::now() - last_write_ >= quiet;
}

void ServedStream::finish() {
  std::function<void()> on_end;
  {
    std::lock_guard lock(mutex_);
    if (finished_) return;
    finished_ = true;
    // Moved out so that it runs without the lock and may call back into the stream.
    on_end = std::move(on_end_);
  }
  subscription_->leave();
  if (on_end) on_end();
}

}  // namespace cv::service
