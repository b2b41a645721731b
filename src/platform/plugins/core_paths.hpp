#pragma once
// Folder paths the pages may ask for, and the path arithmetic of the path module.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/common/result.hpp"

namespace cv {

// "app_log", "app_config", "app_data", "app_local_data", "app_cache", "home", "temp";
// `local_app_data` is the per-user folder that holds the application's local data.
result<std::string> base_directory(std::string_view name, std::string_view identifier,
                                   const std::filesystem::path& local_app_data);

using PathOperation = std::function<result<nlohmann::json>(const nlohmann::json& argument)>;
// join (array of parts), dirname, basename, extname, is_absolute, normalize, resolve.
const std::vector<std::pair<std::string_view, PathOperation>>& path_operations();

}  // namespace cv
