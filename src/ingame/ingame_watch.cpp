/*
 * Asks which process has the focus and reports the answer only when it differs from the last one
 * reported.
 */
#include "src/ingame/ingame_watch.hpp"

#include "src/ingame/game_image.hpp"

namespace cv {

bool is_game_foreground(ForegroundProcess& foreground) {
  const auto image = foreground.image_path();
  return image && is_game_image(*image);
}

std::optional<bool> IngameWatch::check() {
  const bool in_game = foreground_ && is_game_foreground(*foreground_);
  // An empty optional equals neither true nor false, so the first check always reports, even a
  // false.
  if (last_emitted_ == in_game) return std::nullopt;
  last_emitted_ = in_game;
  return in_game;
}

}  // namespace cv
