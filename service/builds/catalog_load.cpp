/*
 * Brings the build catalogue from a JSON file beside the seed file into the database. start finds
 * the path and calls load_catalog, which replaces the stored tables when the file's version
 * differs.
 */
#include <cstdio>
#include <fstream>
#include <sstream>

#include "service/builds/catalog_store.hpp"
#include "service/builds/feature.hpp"

namespace cv::service::builds {

std::filesystem::path catalog_path(const Options& opts) {
  if (opts.seed_path.empty()) return {};
  return opts.seed_path.parent_path() / "build_catalog.json";
}

cv::status load_catalog(Database& db, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return cv::fail("cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  // Exceptions are turned off, so broken JSON comes back as a discarded value; comments in the
  // file are accepted.
  auto catalog = nlohmann::json::parse(text.str(), nullptr, false, true);
  if (catalog.is_discarded() || !catalog.is_object() || !catalog.contains("version")) {
    return cv::fail(file.string() + " is not a build catalogue");
  }
  CatalogStore store(db);
  auto stored = store.version();
  if (!stored) return cv::fail(stored.error());
  // An equal version skips the rewrite, so edited entries are picked up once the version changes
  // too.
  if (*stored && **stored == catalog["version"]) return cv::ok();
  return store.replace(catalog);
}

cv::status start(Database& db, const Options& opts) {
  const auto file = catalog_path(opts);
  if (file.empty()) return cv::ok();
  if (auto loaded = load_catalog(db, file); !loaded) {
    // A failed load is reported and dropped, so a missing or broken catalogue does not stop the
    // start.
    std::fprintf(stderr, "warning: build catalogue not loaded: %s\n", loaded.error().c_str());
  }
  return cv::ok();
}

}  // namespace cv::service::builds
