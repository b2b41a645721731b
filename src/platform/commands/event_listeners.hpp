#pragma once
// Which document listens to which shell event. Pages register through "event.listen";
// registrations end with their document, and only the document that listened hears.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "src/platform/commands/page_document.hpp"

namespace cv {

class EventListeners {
 public:
  int listen(const DocumentKey& listener, const std::string& event);
  // Only the document that listened can end its registration.
  void unlisten(const DocumentKey& listener, const std::string& event, int id);
  // The window shows a new document: the listeners of every earlier one end.
  void forget_window(std::string_view label);
  // Documents with at least one listener for the event, limited to the window `only` when given.
  std::vector<DocumentKey> targets(std::string_view event, std::optional<std::string_view> only = std::nullopt) const;

 private:
  struct Key {
    DocumentKey listener;
    std::string event;
    auto operator<=>(const Key&) const = default;
  };
  int next_id_ = 1;
  std::map<Key, std::set<int>> listeners_;
};

}  // namespace cv
