#pragma once
// Test scaffolding: environment variables restored on exit, and small file helpers.
#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "src/platform/handles.hpp"
#include "tests/support/temp_dir.hpp"

namespace cv_test {

// Sets (or, with nullopt, unsets) a variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

inline std::string read_text(const std::filesystem::path& file) {
  gchar* text = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(file.c_str(), &text, &length, nullptr)) return {};
  cv::gchar_ptr owned(text);
  return std::string(text, length);
}

inline void write_text(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  g_file_set_contents(file.c_str(), text.data(), static_cast<gssize>(text.size()), nullptr);
}

}  // namespace cv_test
