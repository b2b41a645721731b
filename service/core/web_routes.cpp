#include "service/core/web_routes.hpp"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "service/core/errors.hpp"
#include "service/core/json_reply.hpp"
#include "service/core/page_policy.hpp"
#include "src/common/media_types.hpp"
#include "service/core/web_paths.hpp"

namespace cv::service {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void send_file(httplib::Response& res, const fs::path& file, std::string_view url_path) {
  auto body = read_file(file);
  if (!body) {
    send_internal_error(res, "cannot read " + file.string());
    return;
  }
  const std::string name = file.filename().string();
  res.set_header("Cache-Control", std::string(cache_control_for(url_path)));
  // Whatever a browser runs as a page carries the policy.
  if (media_type_for_name(name) == "text/html") res.set_header("Content-Security-Policy", served_page_policy(*body));
  res.set_content(std::move(*body), content_type_for_name(name));
}

}  // namespace

void register_web_routes(httplib::Server& routes, const fs::path& web_dir) {
  std::optional<fs::path> root = canonical_web_root(web_dir);
  if (!root) std::fprintf(stderr, "warning: web folder %s not found; only the API is served\n", web_dir.c_str());
  // "[\s\S]" rather than "." so that a path with an encoded line break still reaches the checks below.
  routes.Get(R"([\s\S]*)", [root](const httplib::Request& req, httplib::Response& res) {
    const std::string& path = req.path;
    if (is_api_path(path)) return send_reply(res, Refusal{404, std::string(errors::not_found), "接口不存在"});
    if (!is_safe_web_path(path)) return send_reply(res, Refusal{400, std::string(errors::bad_path), "请求路径无效"});
    if (!root) return send_reply(res, Refusal{404, std::string(errors::not_found), "网页应用尚未构建"});
    if (auto file = resolve_web_file(*root, path)) return send_file(res, *file, path);
    if (is_static_path(path)) return send_reply(res, Refusal{404, std::string(errors::not_found), "文件不存在"});
    // Every other path is a route of the single-page app, which index.html resolves itself.
    if (auto index = resolve_web_file(*root, "/index.html")) return send_file(res, *index, "/index.html");
    send_reply(res, Refusal{404, std::string(errors::not_found), "网页应用尚未构建"});
  });
}

}  // namespace cv::service
