// Build step: packs dist/ and the page API scripts into a C++ source.
//   asset_packer --dist DIR --bridge FILE --out FILE [page-world scripts...]
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/asset_packer_core.hpp"

namespace {

// Binary mode keeps the bytes as they are on disk. An empty file gives an empty string; one that
// can't be opened throws, which main turns into exit code 1.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream data;
  data << in.rdbuf();
  return data.str();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::string dist, bridge, out;
    cv::packer::PackerInput input;
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      // The bound check keeps argv[++i] inside the arguments. A repeated option keeps its last
      // value.
      if (arg == "--dist" && i + 1 < argc)
        dist = argv[++i];
      else if (arg == "--bridge" && i + 1 < argc)
        bridge = argv[++i];
      else if (arg == "--out" && i + 1 < argc)
        out = argv[++i];
      else
        input.page_world_scripts.push_back(read_file(arg));
    }
    // Scripts are read during parsing, so an unreadable one ends with code 1 before this check can
    // return 2.
    if (dist.empty() || bridge.empty() || out.empty()) {
      std::cerr << "usage: asset_packer --dist DIR --bridge FILE --out FILE [scripts...]\n";
      return 2;
    }
    input.files = cv::packer::collect_files(dist);
    if (input.files.empty()) throw std::runtime_error("no files in " + dist);
    input.bridge_script = read_file(bridge);
    const std::string source = cv::packer::generate_source(input);
    // Opening truncates the old output, so it waits until the inputs are read and the source is
    // generated.
    std::ofstream file(out, std::ios::binary);
    file << source;
    if (!file) throw std::runtime_error("cannot write " + out);
  } catch (const std::exception& e) {
    std::cerr << "asset_packer: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
