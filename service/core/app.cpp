#include "service/core/app.hpp"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "service/account/feature.hpp"
#include "service/core/health.hpp"
#include "service/core/web_routes.hpp"
#include "service/features.hpp"
#include "service/relics/feature.hpp"

namespace cv::service {
namespace {

cv::result<std::string> read_password_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return cv::fail("cannot read the administrator password file " + file.string());
  std::string text(std::istreambuf_iterator<char>(in), {});
  // An editor's final line break is not part of the password.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// A missing or unreadable seed leaves the relic tables as they are: the service still runs,
// and the relic paths answer "error" until a build provides a seed.
void load_relic_seed(Database& db, const std::filesystem::path& file) {
  auto loaded = relics::load_seed(db, file);
  if (!loaded) {
    std::fprintf(stderr, "warning: relic data not loaded: %s\n", loaded.error().c_str());
  } else if (*loaded == relics::SeedLoad::loaded) {
    std::fprintf(stderr, "relic data loaded from %s\n", file.c_str());
  }
}

}  // namespace

cv::result<std::unique_ptr<App>> App::create(const Options& opts) {
  auto db = Database::open(opts.db_path, all_schemas());
  if (!db) return cv::fail(db.error());
  if (!opts.admin_password_file.empty()) {
    auto password = read_password_file(opts.admin_password_file);
    if (!password) return cv::fail(password.error());
    if (auto seeded = account::seed_admin(*db, *password); !seeded) return cv::fail(seeded.error());
  }
  if (!opts.seed_path.empty()) load_relic_seed(*db, opts.seed_path);
  std::unique_ptr<App> service(new App(opts, std::move(*db)));
  register_health_routes(service->http_.routes());
  for (const auto& feature : features()) feature.register_routes(service->router_, service->services_);
  // Last: it answers every GET that no feature claimed.
  register_web_routes(service->http_.routes(), opts.web_dir);
  return service;
}

}  // namespace cv::service
