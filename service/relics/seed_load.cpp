#include <cstdio>

#include "service/relics/feature.hpp"
#include "service/relics/relic_store.hpp"

namespace cv::service::relics {

cv::result<SeedLoad> load_seed(Database& db, const std::filesystem::path& file) {
  // The whole file is read even when its version is the stored one: it is small, and a seed
  // that no longer parses should be reported at every start, not only after a rebuild.
  auto seed = read_seed(file);
  if (!seed) return cv::fail(seed.error());
  RelicStore store(db);
  auto stamp = store.stamp();
  if (!stamp) return cv::fail(stamp.error());
  if (*stamp && (*stamp)->version == seed->version) return SeedLoad::unchanged;
  if (auto replaced = store.replace(*seed); !replaced) return cv::fail("relic seed: " + replaced.error());
  return SeedLoad::loaded;
}

cv::status start(Database& db, const Options& opts) {
  if (opts.seed_path.empty()) return cv::ok();
  auto loaded = load_seed(db, opts.seed_path);
  if (!loaded) {
    std::fprintf(stderr, "warning: relic data not loaded: %s\n", loaded.error().c_str());
  } else if (*loaded == SeedLoad::loaded) {
    std::fprintf(stderr, "relic data loaded from %s\n", opts.seed_path.c_str());
  }
  return cv::ok();
}

}  // namespace cv::service::relics
