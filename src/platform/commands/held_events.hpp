#pragma once
// Shell events on their way to pages, and those a window holds for its first page until
// that page listens for them.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/platform/commands/event_listeners.hpp"

namespace cv {

struct ShellEvent {
  std::string name;
  std::string payload;  // JSON text
  // The label of the window whose page emitted the event, stamped by the shell from the
  // call; none for the events the shell sends on its own.
  std::optional<std::string> source;
  bool operator==(const ShellEvent&) const = default;
};

class HeldEvents {
 public:
  // A page that never loads must not grow its held events without end: beyond the limit the
  // oldest is dropped.
  explicit HeldEvents(std::size_t limit) : limit_(limit) {}

  void hold(ShellEvent event);
  // The held events that a document of window `label` now listens for, in the order they
  // were sent; the others keep waiting.
  std::vector<ShellEvent> take_heard(const EventListeners& listeners, std::string_view label);
  void clear() { events_.clear(); }
  bool empty() const { return events_.empty(); }

 private:
  std::size_t limit_;
  std::deque<ShellEvent> events_;
};

}  // namespace cv
