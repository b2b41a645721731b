#include "src/platform/commands/event_listeners.hpp"

namespace cv {

int EventListeners::listen(const std::string& label, const std::string& event) {
  const int id = next_id_++;
  listeners_[{label, event}].insert(id);
  return id;
}

void EventListeners::unlisten(const std::string& label, const std::string& event, int id) {
  const auto it = listeners_.find(std::pair{label, event});
  if (it == listeners_.end()) return;
  it->second.erase(id);
  if (it->second.empty()) listeners_.erase(it);
}

void EventListeners::forget_window(const std::string& label) {
  std::erase_if(listeners_, [&](const auto& entry) { return entry.first.first == label; });
}

std::vector<std::string> EventListeners::targets(std::string_view event, std::optional<std::string_view> only) const {
  std::vector<std::string> labels;
  for (const auto& [key, ids] : listeners_) {
    if (key.second != event || (only && key.first != *only)) continue;
    if (labels.empty() || labels.back() != key.first) labels.push_back(key.first);
  }
  return labels;
}

}  // namespace cv
