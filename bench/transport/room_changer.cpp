#include "bench/transport/room_changer.hpp"

#include <nlohmann/json.hpp>

#include "bench/transport/stream_crowd.hpp"

namespace cv_bench {
namespace {

constexpr Clock::duration change_every = 1s;
constexpr auto answer_wait = 10s;
constexpr auto tick_every = 2ms;

}  // namespace

RoomChanger::RoomChanger(Loop& loop, int port, const std::vector<SeededRoom>& rooms, int connections)
    : loop_(loop), port_(port), rooms_(rooms) {
  for (int i = 0; i < connections; ++i) pool_.push_back(HttpConnection::make(loop, port));
}

void RoomChanger::run_for(Clock::duration span) {
  start_ = Clock::now();
  until_ = start_ + span;
  tick();
}

bool RoomChanger::done() const {
  if (Clock::now() < until_ || !queued_.empty()) return false;
  for (const auto& c : pool_) {
    if (c->busy()) return false;
  }
  return true;
}

void RoomChanger::tick() {
  const long rooms = static_cast<long>(rooms_.size());
  auto now = Clock::now();
  for (;; ++scheduled_) {
    auto due = start_ + (scheduled_ / rooms) * change_every + (scheduled_ % rooms) * change_every / rooms;
    if (due > now || due >= until_) break;
    changes.push_back({static_cast<int>(scheduled_ % rooms), static_cast<int>(scheduled_ / rooms) + 1, due, {}, {}});
    queued_.push_back(changes.size() - 1);
  }
  dispatch();
  if (now < until_) loop_.after(tick_every, [this] { tick(); });
}

void RoomChanger::dispatch() {
  for (auto& connection : pool_) {
    if (queued_.empty()) return;
    if (connection->busy()) continue;
    std::size_t index = queued_.front();
    queued_.pop_front();
    Change& change = changes[index];
    const SeededRoom& room = rooms_[static_cast<std::size_t>(change.room)];
    change.sent = Clock::now();
    if (change.sent - change.due > 100ms) ++late;
    std::string body = nlohmann::json{{"relic", change_marker(change.seq)}}.dump();
    connection->request(post_json(port_, "/api/team/rooms/" + room.code + "/slot", body,
                                  "Cookie: cv_session=" + room.members[0].session + "\r\n"),
                        answer_wait, [this, index](const Answer& answer) {
                          Change& done = changes[index];
                          done.ok = answer.status == 200;
                          done.answered = Clock::now();
                          if (done.ok) {
                            answers.add(done.sent, Clock::now());
                          } else {
                            ++answers.failures;
                          }
                          dispatch();
                        });
  }
}

}  // namespace cv_bench
