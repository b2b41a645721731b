#include "config/app_context.hpp"
#include "config/permissions.hpp"

#include <initializer_list>
#include <utility>

#include "src/platform/commands/url_pattern.hpp"
#include "src/platform/system/app_identity.hpp"

namespace cv {
namespace {

constexpr std::string_view kDevServerLoopback = "http://127.0.0.1:5173";
constexpr std::string_view kDevServerLocalhost = "http://localhost:5173";
constexpr std::string_view kShellDevServer = "http://localhost:5174";
constexpr std::string_view kShellDevSocket = "ws://localhost:5174";

using Directive = std::pair<std::string_view, std::vector<std::string>>;

std::string write_policy(std::initializer_list<Directive> directives) {
  std::string policy;
  for (const auto& [name, sources] : directives) {
    if (!policy.empty()) policy += "; ";
    policy += name;
    for (const auto& source : sources) policy += " " + source;
  }
  return policy;
}

// A source with a path admits that one path only; the service's pages fetch all over its origin.
std::vector<std::string> with_service(std::vector<std::string> sources, const std::string& service) {
  if (!service.empty()) sources.insert(sources.begin() + 3, pinned_origin(service));
  return sources;
}

}  // namespace

std::string production_policy(const std::string& service) {
  return write_policy({
      {"default-src", {"'self'"}},
      {"script-src", {"'self'"}},
      {"style-src", {"'self'", "'unsafe-inline'"}},
      {"img-src", {"'self'", "data:", "blob:"}},
      {"font-src", {"'self'", "data:"}},
      {"connect-src", with_service({"'self'", std::string(kDevServerLoopback), std::string(kDevServerLocalhost),
                                    "ipc:", "http://ipc.localhost"},
                                   service)},
      {"object-src", {"'none'"}},
      {"base-uri", {"'self'"}},
      {"frame-ancestors", {"'none'"}},
  });
}

namespace {

std::string development_policy() {
  return write_policy({
      {"default-src", {"'self'"}},
      {"script-src", {"'self'", "'unsafe-inline'"}},
      {"style-src", {"'self'", "'unsafe-inline'"}},
      {"img-src", {"'self'", "data:", "blob:"}},
      {"font-src", {"'self'", "data:"}},
      {"connect-src", {"'self'", std::string(kShellDevSocket), std::string(kShellDevServer),
                       std::string(kDevServerLoopback), std::string(kDevServerLocalhost), "ipc:",
                       "http://ipc.localhost"}},
      {"object-src", {"'none'"}},
      {"base-uri", {"'self'"}},
      {"frame-ancestors", {"'none'"}},
  });
}

WindowTemplate main_window_template() {
  WindowTemplate t;
  t.label = "main";
  t.create = false;
  t.url = "index.html";
  t.drag_drop_enabled = false;
  t.width = 1280;
  t.height = 820;
  t.min_width = 420;
  t.min_height = 600;
  t.title = app_display_name;
  t.visible = false;
  t.decorations = false;
  t.theme = Theme::dark;
  t.shadow = true;
  t.background_color = Rgba{6, 10, 15, 255};
  return t;
}

}  // namespace

std::string built_in_service_origin() {
  std::string origin = CV_SERVICE_ORIGIN;
  while (origin.ends_with('/')) origin.pop_back();
  return origin;
}

AppContext build_app_context(const AssetTable& assets, const PageApiScripts& scripts, std::string_view http_origin) {
  AppContext context;
  const std::string service = built_in_service_origin();
  context.config = ShellConfig{
      .product_name = app_display_name,
      .version = "1.0.2",
      .identifier = app_id,
      .windows = {main_window_template()},
      .csp_production = production_policy(service),
      .csp_development = development_policy(),
      .allow_csp_modification = true,
      .page_api_enabled = true,
      .deep_link_schemes = {"corvel"},
  };
  context.assets = &assets;
  context.product = ProductInfo{
      .name = app_display_name,
      .version = "1.0.2",
      .authors = "corvel",
      .description = "青梧工坊 · Warframe 中文工具站桌面端",
      .package_name = "corvel-lab",
  };
  context.permissions = build_permission_tables(service, http_origin);
  context.page_api = &scripts;
  return context;
}

}  // namespace cv
