/*
 * Splits the kernel's NUL-separated record of this process's command line into strings and drops
 * the program name. An unreadable or empty record yields an empty list.
 */
#include "src/platform/system/process_args.hpp"

#include <fstream>
#include <iterator>

namespace cv {

std::vector<std::string> process_arguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  size_t start = 0;
  while (start < all.size()) {
    // Two NULs in a row keep an empty argument in its place.
    const size_t end = all.find('\0', start);
    args.emplace_back(all.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (!args.empty()) args.erase(args.begin());
  return args;
}

}  // namespace cv
