/*
 * Answers what the router hands to its fallback, by the first test that matches: API paths and
 * missing bundles get a JSON 404, malformed paths a 400, existing files their content, and the
 * rest index.html. The web root is resolved once, at registration, so a folder built later is not
 * picked up by this handler. Files are read whole into memory for each answer.
 */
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

HttpAnswer file_answer(const fs::path& file, std::string_view url_path) {
  auto body = read_file(file);
  // The path was resolved just before, so this means the file could not be opened: removed since,
  // or not readable.
  if (!body) return internal_error("cannot read " + file.string());
  const std::string name = file.filename().string();
  HttpAnswer answer;
  answer.headers.emplace_back("Content-Type", std::string(content_type_for_name(name)));
  answer.headers.emplace_back("Cache-Control", std::string(cache_control_for(url_path)));
  // Whatever a browser runs as a page carries the policy.
  if (media_type_for_name(name) == "text/html") {
    // The policy is made from the page's text, so this has to run before the body is moved into
    // the answer.
    answer.headers.emplace_back("Content-Security-Policy", served_page_policy(*body));
  }
  answer.body = std::move(*body);
  return answer;
}

HttpAnswer not_found(std::string text) {
  return json_answer(Refusal{404, std::string(errors::not_found), std::move(text)});
}

}  // namespace

void register_web_routes(Router& router, const fs::path& web_dir) {
  std::optional<fs::path> root = canonical_web_root(web_dir);
  if (!root) std::fprintf(stderr, "warning: web folder %s not found; only the API is served\n", web_dir.c_str());
  router.fallback([root](const Call& call) {
    const std::string& path = call.path();
    // Tested first so that a mistyped API call gets a 404 and not index.html.
    if (is_api_path(path)) return not_found("接口不存在");
    if (!is_safe_web_path(path)) return json_answer(Refusal{400, std::string(errors::bad_path), "请求路径无效"});
    if (!root) return not_found("网页应用尚未构建");
    if (auto file = resolve_web_file(*root, path)) return file_answer(*file, path);
    // Without this a missing script would be answered with the HTML of index.html.
    if (is_static_path(path)) return not_found("文件不存在");
    // Every other path is a route of the single-page app, which index.html resolves itself.
    if (auto index = resolve_web_file(*root, "/index.html")) return file_answer(*index, "/index.html");
    return not_found("网页应用尚未构建");
  });
}

}  // namespace cv::service
