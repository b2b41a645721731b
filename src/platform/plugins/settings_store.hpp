#pragma once
// One JSON settings file of the store plug-in, held in memory. Changes are written
// together a short moment after the first of them, or at once on save; the file is
// replaced atomically. Main thread only (the delayed write runs on the main loop).
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "src/common/result.hpp"

namespace cv {

inline constexpr std::chrono::milliseconds store_save_delay{100};

// The file named `name` inside `folder`. Only a plain file name is accepted, so a page
// can never reach outside the folder, and none starting with a dot, which names the
// shell's own files there.
result<std::filesystem::path> store_file(const std::filesystem::path& folder, std::string_view name);

// Told about what the store had to do on its own: a damaged file set aside, a delayed
// write that failed.
using StoreWarning = std::function<void(const std::string& message)>;

class SettingsStore {
 public:
  // Loads the file. A missing file is an empty store; a file that is not a JSON object
  // is moved aside to "<name>.corrupt" (never lost: later ones to "<name>.corrupt.1", ".2"...)
  // and the store starts empty.
  static result<std::unique_ptr<SettingsStore>> open(std::filesystem::path file, StoreWarning warn,
                                                     std::chrono::milliseconds delay = store_save_delay);
  ~SettingsStore();  // writes pending changes
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  const nlohmann::json& values() const { return values_; }  // a JSON object
  void set(const std::string& key, nlohmann::json value);
  bool erase(const std::string& key);  // whether the key was there
  void clear();
  // Reads the file again; changes not yet written are dropped.
  status reload();
  status save();

 private:
  SettingsStore(std::filesystem::path file, StoreWarning warn, std::chrono::milliseconds delay);
  void changed();
  void save_pending();
  void stop_timer();

  std::filesystem::path file_;
  StoreWarning warn_;
  std::chrono::milliseconds delay_;
  nlohmann::json values_ = nlohmann::json::object();
  unsigned timer_ = 0;
};

}  // namespace cv
