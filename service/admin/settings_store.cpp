/*
 * Maps `ServiceSettings` to and from rows of the `settings` table, where every value is text.
 * Loading starts from the struct's defaults and overwrites the fields whose rows are found, so a
 * table with none of these keys still loads.
 */
#include "service/admin/settings_store.hpp"

#include <charconv>
#include <string>
#include <tuple>

namespace cv::service::admin {
namespace {

// These keys name rows already stored. Changing one makes `load_settings` miss the old row and
// fall back to the field's default.
constexpr std::string_view host_key = "smtp_host";
constexpr std::string_view port_key = "smtp_port";
constexpr std::string_view user_key = "smtp_user";
constexpr std::string_view pass_key = "smtp_pass";
constexpr std::string_view from_key = "smtp_from";
constexpr std::string_view sync_key = "warframe_sync_url";

}  // namespace

cv::result<ServiceSettings> load_settings(Connection& conn) {
  auto rows =
      conn.rows<std::tuple<std::string, std::string>>("SELECT key, value FROM settings WHERE key IN (?, ?, ?, ?, ?, ?)",
                                                      host_key, port_key, user_key, pass_key, from_key, sync_key);
  if (!rows) return cv::fail(rows.error());
  ServiceSettings out;
  for (auto& [key, value] : *rows) {
    // The keys are distinct, so at most one of these tests matches a row and a moved-from `value`
    // is not read again.
    if (key == host_key) out.smtp_host = std::move(value);
    if (key == user_key) out.smtp_user = std::move(value);
    if (key == pass_key) out.smtp_pass = std::move(value);
    if (key == from_key) out.smtp_from = std::move(value);
    if (key == sync_key) out.warframe_sync_url = std::move(value);
    // "587" gives 587. Text that is no number, or one too large, leaves `smtp_port` at its default
    // of 465.
    if (key == port_key) std::from_chars(value.data(), value.data() + value.size(), out.smtp_port);
  }
  return out;
}

cv::status save_settings(Connection& conn, const ServiceSettings& settings) {
  const std::pair<std::string_view, std::string> fields[] = {
      {host_key, settings.smtp_host}, {port_key, std::to_string(settings.smtp_port)},
      {user_key, settings.smtp_user}, {pass_key, settings.smtp_pass},
      {from_key, settings.smtp_from}, {sync_key, settings.warframe_sync_url},
  };
  // Stops at the first failed write, leaving the fields after it unwritten.
  for (const auto& [key, value] : fields) {
    auto saved = conn.exec("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)", key, value);
    if (!saved) return saved;
  }
  return cv::ok();
}

}  // namespace cv::service::admin
