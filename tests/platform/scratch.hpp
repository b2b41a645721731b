#pragma once
// Test scaffolding: a private temporary folder and environment variables restored on exit.
#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "src/platform/handles.hpp"

namespace cv_test {

class temp_folder {
 public:
  temp_folder() : path_(cv::take_string(g_dir_make_tmp("cv-test-XXXXXX", nullptr))) {}
  ~temp_folder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  temp_folder(const temp_folder&) = delete;
  temp_folder& operator=(const temp_folder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Sets (or, with nullopt, unsets) a variable for the life of the object.
class scoped_env {
 public:
  scoped_env(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~scoped_env() {
    if (old_) setenv(name_.c_str(), old_->c_str(), 1);
    else unsetenv(name_.c_str());
  }
  scoped_env(const scoped_env&) = delete;
  scoped_env& operator=(const scoped_env&) = delete;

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
