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

}  // namespace cv::service::relics
