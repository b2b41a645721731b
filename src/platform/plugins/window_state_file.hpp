#pragma once
// The window-state plug-in's record: geometry and flags of a labelled window, kept in one
// JSON file keyed by label. Only windows off the deny list are ever saved or restored.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/common/result.hpp"

namespace cv {

struct WindowState {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool maximized = false;
  bool visible = true;
  bool decorated = true;
  bool fullscreen = false;
  bool operator==(const WindowState&) const = default;
};

// False for the windows the plug-in leaves alone: those on the `untracked` list.
bool window_state_tracked(std::string_view label, const std::vector<std::string>& untracked);

// ".window-state.json" in the application's config folder.
std::filesystem::path window_state_file(std::string_view app_id);

// The saved state of `label`; nullopt when the file or the record is missing or unreadable.
std::optional<WindowState> load_window_state(const std::filesystem::path& file, std::string_view label);

// Replaces the record of `label` atomically, keeping the other windows' records.
status save_window_state(const std::filesystem::path& file, std::string_view label, const WindowState& state);

}  // namespace cv
