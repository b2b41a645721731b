/*
 * Builds the paced load that rewrites each room's relic with a numbered marker, signed in as its
 * first member. The request maker keeps a reference to `rooms`, which must outlive the returned
 * object.
 */
#include "bench/transport/room_changer.hpp"

#include <nlohmann/json.hpp>

#include "bench/transport/stream_crowd.hpp"

namespace cv_bench {

PacedRequests room_changes(Loop& loop, int port, const std::vector<SeededRoom>& rooms, int connections) {
  return PacedRequests(loop, port, static_cast<int>(rooms.size()), 1s, connections, [&rooms, port](int r, int seq) {
    const SeededRoom& room = rooms[static_cast<std::size_t>(r)];
    std::string body = nlohmann::json{{"relic", change_marker(seq)}}.dump();
    return post_json(port, "/api/team/rooms/" + room.code + "/slot", body,
                     "Cookie: cv_session=" + room.members[0].session + "\r\n");
  });
}

}  // namespace cv_bench
