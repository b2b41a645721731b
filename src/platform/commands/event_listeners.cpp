/*
 * Keeps a set of listener ids for each pair of document and event, and answers which documents an
 * event should go to. Ids come from one counter shared by all documents, so no two registrations
 * get the same id.
 */
#include "src/platform/commands/event_listeners.hpp"

namespace cv {

int EventListeners::listen(const DocumentKey& listener, const std::string& event) {
  const int id = next_id_++;
  listeners_[{listener, event}].insert(id);
  return id;
}

void EventListeners::unlisten(const DocumentKey& listener, const std::string& event, int id) {
  const auto it = listeners_.find({listener, event});
  if (it == listeners_.end()) return;
  it->second.erase(id);
  // targets() looks at keys and not at ids, so an entry left with an empty set would still count
  // as listening.
  if (it->second.empty()) listeners_.erase(it);
}

void EventListeners::forget_window(std::string_view label) {
  std::erase_if(listeners_, [&](const auto& entry) { return entry.first.listener.label == label; });
}

std::vector<DocumentKey> EventListeners::targets(std::string_view event, std::optional<std::string_view> only) const {
  // Keys are unique per (document, event), so each document appears once.
  std::vector<DocumentKey> documents;
  for (const auto& [key, ids] : listeners_) {
    if (key.event == event && (!only || key.listener.label == *only)) documents.push_back(key.listener);
  }
  return documents;
}

}  // namespace cv
