/*
 * Gives each user one stream socket whose callbacks fill that user's record and the shared totals.
 * The constructor doesn't wait for answers: they arrive as the caller runs the loop.
 */
#include "bench/user_streams/user_streams.hpp"

#include "bench/user_streams/friend_messages.hpp"

namespace cv_bench {

UserStreams::UserStreams(Loop& loop, int port, const std::vector<BefriendedUser>& users, int count)
    : held_(static_cast<std::size_t>(count)) {
  for (int i = 0; i < count; ++i) {
    // The callbacks keep this reference, so held_ gets its full size up front and must not be
    // resized afterwards.
    Held& held = held_[static_cast<std::size_t>(i)];
    StreamSocket::Handlers handlers{
        .on_status =
            [this, &held](int status) {
              held.status = status;
              ++answered;
              if (status == 200) ++opened;
            },
        .on_frame =
            [this, &held](const cv_test::SseFrame& frame) {
              if (stopping_ || frame.event != "friend_msg") return;
              auto round = round_of_message(frame.data);
              if (!round) return;
              // emplace keeps the first arrival of a round, so a repeat never alters the measured
              // delay.
              if (!held.arrivals.emplace(*round, Clock::now()).second) ++held.repeated;
            },
        .on_end =
            [this, &held] {
              if (held.status != 200 || stopping_) return;
              held.ended = true;
              ++ended;
            },
    };
    sockets_.push_back(std::make_unique<StreamSocket>(
        loop, port, i, "/api/me/events", users[static_cast<std::size_t>(i)].user.session, std::move(handlers)));
  }
}

}  // namespace cv_bench
