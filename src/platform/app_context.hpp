#pragma once
// The shell's configuration as one immutable record gathered at start-up: product facts,
// window templates, the security policy, permission tables and the stored web application.
// The values come from the program that starts the shell.
#include <optional>
#include <string>
#include <vector>

#include "src/platform/assets/asset_table.hpp"
#include "src/platform/assets/page_policy.hpp"
#include "src/platform/permissions.hpp"
#include "src/platform/system/app_identity.hpp"
#include "src/platform/system/settings.hpp"

namespace cv {

struct Rgba {
  unsigned char r = 0, g = 0, b = 0, a = 255;
};

enum class Theme { light, dark };

struct WindowTemplate {
  std::string label;
  bool create = true;
  std::string url;
  std::optional<std::string> user_agent;
  bool drag_drop_enabled = true;
  bool center = false;
  std::optional<double> x, y;
  double width = 800, height = 600;
  std::optional<double> min_width, min_height, max_width, max_height;
  bool resizable = true, maximizable = true, minimizable = true, closable = true;
  std::string title;
  bool fullscreen = false;
  bool focus = true, focusable = true;
  // See-through where a compositor runs; without one, `background_color` shows instead.
  bool transparent = false;
  bool maximized = false;
  bool visible = true;
  bool decorations = true;
  bool always_on_bottom = false, always_on_top = false, content_protected = false, skip_taskbar = false;
  std::optional<Theme> theme;
  bool shadow = true;
  bool incognito = false;
  bool zoom_hotkeys_enabled = false;
  std::optional<Rgba> background_color;
};

struct ProductInfo {
  std::string name;
  std::string version;  // semantic version, "major.minor.patch"
  std::string authors;
  std::string description;
  std::string package_name;
};

struct ShellConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<WindowTemplate> windows;
  ContentPolicy csp_production;
  ContentPolicy csp_development;
  bool allow_csp_modification = true;
  bool page_api_enabled = true;
  std::vector<std::string> deep_link_schemes;
};

struct AppContext {
  AppIdentity identity;
  Settings settings;
  ShellConfig config;
  std::vector<std::string> untracked_geometry;  // windows whose size and place are not kept
  const AssetTable* assets = nullptr;
  ProductInfo product;
  PermissionTables permissions;
  const PageApiScripts* page_api = nullptr;
  // The service the pages talk to, handed to every page API object as plain data.
  std::string service_origin;
};

}  // namespace cv
