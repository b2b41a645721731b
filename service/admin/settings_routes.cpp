/*
 * Answers the console's requests to read and write the settings and to synchronise the warframe
 * list. A write goes from the request body to a `ServiceSettings`, through `check_settings`, and
 * then into `decide`, whose callback loads the stored settings, merges the written ones over them
 * and saves the result on one connection. Bad input becomes a `Reply`, while a database error is
 * passed up as a failed result.
 */
#include "service/admin/settings_routes.hpp"

#include "service/admin/content_errors.hpp"
#include "service/admin/settings_store.hpp"
#include "service/core/request.hpp"
#include "service/team/warframe_routes.hpp"

namespace cv::service::admin {
namespace {

using nlohmann::json;

// Every field is read first and judged once by `first_error`, so the dereferences after that line
// only touch results that hold a value.
cv::result<ServiceSettings> settings_from_json(const json& body) {
  auto host = trimmed_text_field(body, "smtpHost");
  auto port = integer_field(body, "smtpPort");
  auto user = trimmed_text_field(body, "smtpUser");
  auto pass = optional_field(body, "smtpPass", text_field);
  auto from = trimmed_text_field(body, "smtpFrom");
  auto url = trimmed_text_field(body, "warframeSyncUrl");
  if (auto bad = first_error(host, port, user, pass, from, url)) return cv::fail(*bad);
  // An absent password and an empty one both become "" here, which `merged_settings` takes as
  // "keep what is stored".
  return ServiceSettings{std::move(*host), *port,          std::move(*user), pass->value_or(""),
                         std::move(*from), std::move(*url)};
}

// What the record keeps of a write: everything but the password, and whether it changed.
json detail_of(const ServiceSettings& settings, bool pass_changed) {
  return {{"smtpHost", settings.smtp_host},  {"smtpPort", settings.smtp_port},
          {"smtpUser", settings.smtp_user},  {"smtpFrom", settings.smtp_from},
          {"smtpPassChanged", pass_changed}, {"warframeSyncUrl", settings.warframe_sync_url}};
}

}  // namespace

cv::result<Reply> on_settings(Content& content, Call&) {
  auto settings = content.services.db.with(load_settings);
  if (!settings) return cv::fail(settings.error());
  return Reply({{"smtpHost", settings->smtp_host},
                {"smtpPort", settings->smtp_port},
                {"smtpUser", settings->smtp_user},
                {"smtpPassSet", !settings->smtp_pass.empty()},
                {"smtpFrom", settings->smtp_from},
                {"warframeSyncUrl", settings->warframe_sync_url}});
}

cv::result<Reply> on_write_settings(Content& content, Call& call) {
  auto written = read_body(call, settings_from_json);
  if (!written) return Reply(bad_input(written.error()));
  // Runs on the settings as written, before the merge, so an empty password passes.
  if (auto refused = check_settings(*written)) return Reply(*refused);
  return decide(content, call, [&](Connection& conn, std::int64_t) -> cv::result<Outcome> {
    auto stored = load_settings(conn);
    if (!stored) return cv::fail(stored.error());
    // Has to be read before the `std::move` below gives the password away. Any non-empty password
    // counts as changed; it is not compared with the stored one.
    const bool pass_changed = !written->smtp_pass.empty();
    ServiceSettings next = merged_settings(*stored, std::move(*written));
    if (auto saved = save_settings(conn, next); !saved) return cv::fail(saved.error());
    return Outcome{Decided{"settings.write", "settings", detail_of(next, pass_changed)}};
  });
}

cv::result<Reply> on_sync_warframes(Content& content, Call&) {
  auto settings = content.services.db.with(load_settings);
  if (!settings) return cv::fail(settings.error());
  const std::size_t local = team::warframe_list().size();
  // Having no address is not an error: the answer says nothing was synchronised and gives the size
  // of the local list.
  if (settings->warframe_sync_url.empty()) return Reply({{"synced", false}, {"count", local}});
  return Reply(Refusal{503, std::string(content_errors::sync_unreachable),
                       "无法连接 " + sync_host_of(settings->warframe_sync_url) +
                           "：本服务不访问外网，战甲列表仍为本地存储的 " + std::to_string(local) + " 个"});
}

}  // namespace cv::service::admin
