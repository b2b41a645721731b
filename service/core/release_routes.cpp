/*
 * Serves the installer found in the release folder through two routes, one describing it as JSON
 * and one sending its bytes. Both share one ReleaseFolder, which reads the manifest and the file's
 * size and time on each request, so a new build shows up without a restart. Only the digest is
 * remembered between requests. A missing or unusable manifest or file gets a 404.
 */
#include "service/core/release_routes.hpp"

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "service/core/clock.hpp"
#include "service/core/errors.hpp"
#include "service/core/json_reply.hpp"
#include "service/core/secrets.hpp"

namespace cv::service {
namespace {

namespace fs = std::filesystem;

// Used both as the route and as the latestUrl in the JSON, so the two can't drift apart.
constexpr std::string_view download_path = "/download/latest";

struct Release {
  std::string version;
  std::string file_name;
  fs::path file;
  std::uintmax_t size = 0;
  fs::file_time_type modified;
  std::int64_t published_ms = 0;
  std::string sha256;
};

std::optional<std::string> read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A plain file name inside the folder: never a path that leaves it.
bool is_plain_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos;
}

// The file clock may count from another epoch than Unix time, so the time is converted to the
// system clock first.
std::int64_t unix_ms(fs::file_time_type when) {
  auto system = std::chrono::file_clock::to_sys(when);
  return std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch()).count();
}

// The manifest and its file as they are now; the file's digest is made again only when the
// file changed (a rebuild), since the installer is megabytes long.
class ReleaseFolder {
 public:
  explicit ReleaseFolder(fs::path dir) : dir_(std::move(dir)) {}

  std::optional<Release> current() {
    if (dir_.empty()) return std::nullopt;
    auto manifest = read_file(dir_ / "release.json");
    if (!manifest) return std::nullopt;
    // With exceptions off, broken JSON comes back as a discarded value, which fails the is_object
    // test below.
    auto parsed = nlohmann::json::parse(*manifest, nullptr, false);
    // Looking up a missing key adds it as null, so an absent field fails is_string just like one
    // of the wrong type. The object test has to come first, as the lookup needs an object.
    if (!parsed.is_object() || !parsed["version"].is_string() || !parsed["fileName"].is_string()) return std::nullopt;
    Release found{parsed["version"], parsed["fileName"]};
    // Checked before the name is joined to the folder, since the manifest decides which file is
    // read and sent.
    if (!is_plain_name(found.file_name)) return std::nullopt;
    found.file = dir_ / found.file_name;
    std::error_code ec;
    found.size = fs::file_size(found.file, ec);
    if (ec) return std::nullopt;
    found.modified = fs::last_write_time(found.file, ec);
    if (ec) return std::nullopt;
    found.published_ms = unix_ms(found.modified);
    // Held while the file is hashed, so requests arriving together after a rebuild wait for one
    // digest instead of each making their own.
    std::lock_guard lock(mutex_);
    // Path, size and modification time stand in for the content: if all three match the remembered
    // release, its digest is reused.
    if (!known_ || known_->file != found.file || known_->size != found.size || known_->modified != found.modified) {
      auto bytes = read_file(found.file);
      if (!bytes) return std::nullopt;
      found.sha256 = digest_hex(*bytes);
      known_ = found;
    }
    // Only the digest comes from the remembered copy; the version is the one just read, so a
    // manifest edited on its own still takes effect.
    found.sha256 = known_->sha256;
    return found;
  }

 private:
  fs::path dir_;
  std::mutex mutex_;
  std::optional<Release> known_;
};

HttpAnswer no_release() {
  return json_answer(Refusal{404, std::string(errors::not_found), "暂无可下载的安装包"});
}

}  // namespace

void register_release_routes(Router& router, const fs::path& release_dir) {
  // The handlers each keep a shared pointer, so the folder lives as long as either of them.
  auto folder = std::make_shared<ReleaseFolder>(release_dir);
  router.plain_get("/api/site/release", [folder](const Call&) {
    auto release = folder->current();
    if (!release) return no_release();
    return json_answer(Reply({{"version", release->version},
                              {"latestUrl", std::string(download_path)},
                              {"fileName", release->file_name},
                              {"size", release->size},
                              {"publishedAt", iso_utc_millis(release->published_ms)},
                              {"sha256", release->sha256}}));
  });
  router.plain_get(std::string(download_path), [folder](const Call&) {
    auto release = folder->current();
    if (!release) return no_release();
    auto bytes = read_file(release->file);
    // The file may vanish between the look-up and this read, as during a rebuild; that is answered
    // like a missing release.
    if (!bytes) return no_release();
    HttpAnswer answer;
    answer.headers.emplace_back("Content-Type", "application/gzip");
    answer.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + release->file_name + "\"");
    answer.headers.emplace_back("Cache-Control", "no-store");
    answer.body = std::move(*bytes);
    return answer;
  });
}

}  // namespace cv::service
