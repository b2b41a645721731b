#pragma once
// The watcher's decision at each check, apart from its thread and its display: is the game
// in the foreground, and is that news to the pages.
#include <memory>
#include <optional>

#include "src/platform/system/foreground_process.hpp"

namespace cv {

// True when the focused window belongs to a process whose image is the game's; false when
// it does not or that cannot be told.
bool is_game_foreground(ForegroundProcess& foreground);

class IngameWatch {
 public:
  // Without a foreground query (no display) the game never counts as in the foreground.
  explicit IngameWatch(std::unique_ptr<ForegroundProcess> foreground) : foreground_(std::move(foreground)) {}

  // One check: the flag to emit, which is every first answer and every changed one, or
  // nothing when the pages already know it.
  std::optional<bool> check();

 private:
  std::unique_ptr<ForegroundProcess> foreground_;
  std::optional<bool> last_emitted_;
};

}  // namespace cv
