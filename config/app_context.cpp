/*
 * Assembles the shell's start-up record from compiled-in values, the settings and the run-time
 * service address. The built-in and run-time service addresses go to both the production content
 * policy and the permission tables, so what pages may connect to and which remote pages get grants
 * follow from the same pair.
 */
#include "config/app_context.hpp"
#include "config/permissions.hpp"

#include <algorithm>
#include <utility>

#include "config/identity.hpp"
#include "config/origins.hpp"
#include "config/window_labels.hpp"
#include "src/platform/commands/url_pattern.hpp"

namespace cv {
namespace {

constexpr std::string_view kShellDevServer = "http://localhost:5174";
constexpr std::string_view kShellDevSocket = "ws://localhost:5174";

// After the local service's two sources, each service origin not already listed. A source
// with a path admits that one path only; the service's pages fetch all over its origin.
std::vector<std::string> with_services(std::vector<std::string> sources,
                                       std::initializer_list<std::string_view> services) {
  // Skips 'self' and the two local sources, so the list passed in must hold at least three
  // entries. With two new origins A and B the result is 'self', the local pair, A, B, then "ipc:".
  auto at = sources.begin() + 3;
  for (auto service : services) {
    auto origin = service_origin_of(service);
    // insert may reallocate, so the position is taken from its result; the step past the new entry
    // keeps the services in order. When both addresses share an origin, the second is found and
    // skipped.
    if (origin && std::ranges::find(sources, *origin) == sources.end()) at = sources.insert(at, std::move(*origin)) + 1;
  }
  return sources;
}

}  // namespace

// The service addresses reach connect-src only: pages may fetch from a service but not load
// scripts, styles or frames from it. Inline styles are admitted, inline scripts are not.
ContentPolicy production_policy(std::string_view service, std::string_view configured) {
  return ContentPolicy{
      {"default-src", {"'self'"}},
      {"script-src", {"'self'"}},
      {"style-src", {"'self'", "'unsafe-inline'"}},
      {"img-src", {"'self'", "data:", "blob:"}},
      {"font-src", {"'self'", "data:"}},
      {"connect-src", with_services({"'self'", std::string(local_service_origin), std::string(local_service_by_name),
                                     "ipc:", "http://ipc.localhost"},
                                    {service, configured})},
      {"object-src", {"'none'"}},
      {"base-uri", {"'self'"}},
      {"frame-ancestors", {"'none'"}},
  };
}

namespace {

// Unlike the production policy, this admits inline scripts and the development server over both
// http and ws. It takes no service address, so pages under it can reach a service only at the
// local sources.
ContentPolicy development_policy() {
  return ContentPolicy{
      {"default-src", {"'self'"}},
      {"script-src", {"'self'", "'unsafe-inline'"}},
      {"style-src", {"'self'", "'unsafe-inline'"}},
      {"img-src", {"'self'", "data:", "blob:"}},
      {"font-src", {"'self'", "data:"}},
      {"connect-src",
       {"'self'", std::string(kShellDevSocket), std::string(kShellDevServer), std::string(local_service_origin),
        std::string(local_service_by_name), "ipc:", "http://ipc.localhost"}},
      {"object-src", {"'none'"}},
      {"base-uri", {"'self'"}},
      {"frame-ancestors", {"'none'"}},
  };
}

WindowTemplate main_window_template(const AppIdentity& identity) {
  WindowTemplate t;
  t.label = window_labels::main;
  t.create = false;
  t.url = "index.html";
  t.drag_drop_enabled = false;
  t.width = 1280;
  t.height = 820;
  t.min_width = 420;
  t.min_height = 600;
  t.title = identity.display_name;
  t.visible = false;
  t.decorations = false;
  t.theme = Theme::dark;
  t.shadow = true;
  // Nearly black and fully opaque, in keeping with the dark theme.
  t.background_color = Rgba{6, 10, 15, 255};
  return t;
}

}  // namespace

std::string built_in_service_origin() {
  return without_trailing_slashes(CV_SERVICE_ORIGIN);
}

// The context keeps the addresses of assets and scripts, so both must outlive it.
AppContext build_app_context(const AssetTable& assets, const PageApiScripts& scripts, Settings settings,
                             std::string_view http_origin) {
  AppContext context;
  // Set first, because the product name, identifier and window title below are read from it.
  context.identity = app_identity();
  context.settings = std::move(settings);
  const std::string service = built_in_service_origin();
  context.config = ShellConfig{
      .product_name = context.identity.display_name,
      .version = CV_APP_VERSION,
      .identifier = context.identity.id,
      .windows = {main_window_template(context.identity)},
      .csp_production = production_policy(service, http_origin),
      .csp_development = development_policy(),
      .allow_csp_modification = true,
      .page_api_enabled = true,
      .deep_link_schemes = {"corvel"},
  };
  // The pop-up windows place themselves.
  context.untracked_geometry = {std::string(window_labels::chat), std::string(window_labels::notify),
                                std::string(window_labels::snip)};
  context.assets = &assets;
  context.product = ProductInfo{
      .name = context.identity.display_name,
      .version = CV_APP_VERSION,
      .authors = "corvel",
      .description = "青梧工坊 · Warframe 中文工具站桌面端",
      .package_name = "corvel-lab",
  };
  context.permissions = build_permission_tables(service, http_origin);
  context.page_api = &scripts;
  // The run-time address, not the built-in one held in service.
  context.service_origin = http_origin;
  return context;
}

}  // namespace cv
