/*
 * Writes the round number into each direct message and reads it back from the frame that delivers
 * it. The request maker refers to `users`, which must outlive the returned object and hold at
 * least `count` entries.
 */
#include "bench/user_streams/friend_messages.hpp"

#include <charconv>
#include <nlohmann/json.hpp>

namespace cv_bench {
namespace {

const std::string body_prefix = "开核桃吗 #";

}  // namespace

PacedRequests friend_messages(Loop& loop, int port, const std::vector<BefriendedUser>& users, int count,
                              Clock::duration every, int connections) {
  return PacedRequests(loop, port, count, every, connections, [&users, port](int sender, int round) {
    const BefriendedUser& from = users[static_cast<std::size_t>(sender)];
    std::string body = nlohmann::json{{"body", body_prefix + std::to_string(round)}}.dump();
    return post_json(port, "/api/friends/" + from.friendship_id + "/messages", body,
                     "Cookie: cv_session=" + from.user.session + "\r\n");
  });
}

std::optional<int> round_of_message(const std::string& frame_data) {
  // With exceptions off, bad JSON becomes a discarded value, which is_object() turns away.
  auto frame = nlohmann::json::parse(frame_data, nullptr, false);
  if (!frame.is_object() || !frame.contains("body") || !frame["body"].is_string()) return std::nullopt;
  const auto& body = frame["body"].get_ref<const std::string&>();
  if (!body.starts_with(body_prefix)) return std::nullopt;
  int round = 0;
  auto [end, error] = std::from_chars(body.data() + body_prefix.size(), body.data() + body.size(), round);
  // The number must fill the rest of the text: "#12" gives 12, while "#12a" or a bare "#" gives
  // nothing.
  if (error != std::errc() || end != body.data() + body.size()) return std::nullopt;
  return round;
}

}  // namespace cv_bench
