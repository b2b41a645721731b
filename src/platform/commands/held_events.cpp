/*
 * Queues events up to a limit and later splits them, in order, into those a window's documents
 * listen for and those that keep waiting.
 */
#include "src/platform/commands/held_events.hpp"

#include <utility>

namespace cv {

void HeldEvents::hold(ShellEvent event) {
  // With a limit of 0 the next line would pop from an empty deque.
  if (limit_ == 0) return;
  if (events_.size() == limit_) events_.pop_front();
  events_.push_back(std::move(event));
}

std::vector<ShellEvent> HeldEvents::take_heard(const EventListeners& listeners, std::string_view label) {
  std::vector<ShellEvent> heard;
  std::deque<ShellEvent> waiting;
  for (auto& event : events_) {
    if (listeners.targets(event.name, label).empty())
      waiting.push_back(std::move(event));
    else
      heard.push_back(std::move(event));
  }
  events_ = std::move(waiting);
  return heard;
}

}  // namespace cv
