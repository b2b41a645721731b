#pragma once
// Pieces of the build step that stores the built web application in the executable.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace cv::packer {

std::string brotli_compress(std::string_view data);

struct PackedFile {
  std::string key;   // "/static/main-abc.js"
  std::string data;  // uncompressed
};

// Every file under `root`, keyed by its path from the root, sorted by key.
std::vector<PackedFile> collect_files(const std::filesystem::path& root);

struct PackerInput {
  std::vector<PackedFile> files;
  std::vector<std::string> page_world_scripts;
  std::string bridge_script;
};

// The C++ source that defines the embedded asset table and the page API scripts.
std::string generate_source(const PackerInput& input);

}  // namespace cv::packer
