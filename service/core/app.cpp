#include "service/core/app.hpp"

#include <fstream>
#include <iterator>

#include "service/account/feature.hpp"
#include "service/core/health.hpp"
#include "service/core/web_routes.hpp"
#include "service/features.hpp"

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

}  // namespace

cv::result<std::unique_ptr<App>> App::create(const Options& opts) {
  auto db = Database::open(opts.db_path, all_schemas());
  if (!db) return cv::fail(db.error());
  if (!opts.admin_password_file.empty()) {
    auto password = read_password_file(opts.admin_password_file);
    if (!password) return cv::fail(password.error());
    if (auto seeded = account::seed_admin(*db, *password); !seeded) return cv::fail(seeded.error());
  }
  std::unique_ptr<App> service(new App(opts, std::move(*db)));
  register_health_routes(service->http_.routes());
  for (const auto& feature : features()) feature.register_routes(service->router_, service->services_);
  // Last: it answers every GET that no feature claimed.
  register_web_routes(service->http_.routes(), opts.web_dir);
  return service;
}

}  // namespace cv::service
