/*
 * Sends requests at fixed times, whether or not earlier ones have been answered. A repeating timer
 * records the requests that have fallen due and queues their indexes; free pooled connections take
 * them oldest first. Timer and answer callbacks hold `this`, so the object must stay at its
 * address until they are over.
 */
#include "bench/transport/paced_requests.hpp"

namespace cv_bench {
namespace {

constexpr auto answer_wait = 10s;
constexpr auto tick_every = 2ms;

}  // namespace

PacedRequests::PacedRequests(Loop& loop, int port, int senders, Clock::duration every, int connections, Make make)
    : loop_(loop), senders_(senders), every_(every), make_(std::move(make)) {
  for (int i = 0; i < connections; ++i) pool_.push_back(HttpConnection::make(loop, port));
}

void PacedRequests::run_for(Clock::duration span) {
  start_ = Clock::now();
  until_ = start_ + span;
  tick();
}

bool PacedRequests::done() const {
  if (Clock::now() < until_ || !queued_.empty()) return false;
  for (const auto& c : pool_) {
    if (c->busy()) return false;
  }
  return true;
}

void PacedRequests::tick() {
  auto now = Clock::now();
  for (;; ++scheduled_) {
    // Whole rounds plus the sender's share of one: with 4 senders and a 1 s period, request 5 is
    // sender 1's in round 2, due at 1.25 s.
    auto due = start_ + (scheduled_ / senders_) * every_ + (scheduled_ % senders_) * every_ / senders_;
    if (due > now || due >= until_) break;
    requests.push_back(
        {static_cast<int>(scheduled_ % senders_), static_cast<int>(scheduled_ / senders_) + 1, due, {}, {}});
    queued_.push_back(requests.size() - 1);
  }
  dispatch();
  if (now < until_) loop_.after(tick_every, [this] { tick(); });
}

void PacedRequests::dispatch() {
  for (auto& connection : pool_) {
    if (queued_.empty()) return;
    if (connection->busy()) continue;
    std::size_t index = queued_.front();
    queued_.pop_front();
    Sent& request = requests[index];
    request.sent = Clock::now();
    if (request.sent - request.due > 100ms) ++late;
    connection->request(make_(request.sender, request.round), answer_wait, [this, index](const Answer& answer) {
      // Looked up again by index, because later ticks grow `requests` and may move its elements.
      Sent& done = requests[index];
      done.ok = answer.status == 200;
      done.answered = Clock::now();
      if (done.ok) {
        answers.add(done.sent, Clock::now());
      } else {
        ++answers.failures;
        auto& [count, body] = refused[answer.status];
        ++count;
        body = answer.body;
      }
      // Ticks end with the span, so from then on only answers drive what is still queued.
      dispatch();
    });
  }
}

}  // namespace cv_bench
