/*
 * Measures how quickly the service answers while something else loads it. Each tick sends a
 * request on the kept connection if that is free, another on a new connection, and then schedules
 * the next tick until the span ends. Everything runs from the loop's callbacks, so run_for returns
 * at once, and the probe must outlive the timers and requests it has started.
 */
#include "bench/transport/health_probe.hpp"

namespace cv_bench {
namespace {

constexpr auto probe_every = 100ms;
constexpr auto answer_wait = 2s;

}  // namespace

void HealthProbe::run_for(Clock::duration span) {
  until_ = Clock::now() + span;
  tick();
}

void HealthProbe::record(Latencies& into, Clock::time_point sent, const Answer& answer) {
  if (answer.status == 200) {
    into.add(sent, Clock::now());
  } else {
    ++into.failures;
  }
}

void HealthProbe::tick() {
  if (Clock::now() >= until_) return;
  auto sent = Clock::now();
  // A kept-alive probe still waiting for its answer is not sent again; its wait counts it.
  if (!kept_->busy()) {
    kept_->request(get_request(port_, "/api/health"), answer_wait,
                   [this, sent](const Answer& answer) { record(kept_alive, sent, answer); });
  }
  auto fresh = HttpConnection::make(loop_, port_);
  fresh_.insert(fresh);
  // The connection must already be in the set, because a failed connect calls back before request
  // returns.
  fresh->request(get_request(port_, "/api/health", "Connection: close\r\n"), answer_wait,
                 [this, sent, held = fresh.get()](const Answer& answer) {
                   record(fresh_connection, sent, answer);
                   // The callback holds a raw pointer: a shared one would make the connection own
                   // itself through its own callback. Erasing the entry gives up the probe's
                   // ownership and lets done() see an empty set.
                   std::erase_if(fresh_, [held](const auto& c) { return c.get() == held; });
                 });
  loop_.after(probe_every, [this] { tick(); });
}

}  // namespace cv_bench
