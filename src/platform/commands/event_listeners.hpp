#pragma once
// Which window listens to which shell event. Pages register through "event.listen"; a
// window's registrations end with its document.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace cv {

class EventListeners {
 public:
  int listen(const std::string& label, const std::string& event);
  void unlisten(const std::string& label, const std::string& event, int id);
  void forget_window(const std::string& label);
  // Labels with at least one listener for the event, limited to `only` when given.
  std::vector<std::string> targets(std::string_view event, std::optional<std::string_view> only = std::nullopt) const;

 private:
  int next_id_ = 1;
  std::map<std::pair<std::string, std::string>, std::set<int>, std::less<>> listeners_;
};

}  // namespace cv
