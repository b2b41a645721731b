/*
 * Serves a user's own subscriptions and the administrator's test notification. Handlers that take
 * a body pass it through read_aimed first, which checks kind and target, and stop at its refusal.
 * Bad input becomes a Reply with the refusal, while storage errors go out as cv::fail. The user id
 * comes from the call, not the body, so a request names only the caller's subscriptions.
 */
#include "service/world/subscription_routes.hpp"

#include "service/core/request.hpp"
#include "service/world/errors.hpp"
#include "service/world/subscription_rules.hpp"

namespace cv::service::world {
namespace {

using nlohmann::json;

json optional_number(const std::optional<std::int64_t>& value) {
  return value ? json(*value) : json(nullptr);
}

// Answers say lead_min and notify_at_min, while a PUT body is read under leadMin and notifyAt;
// null stands for no value.
json subscription_json(const Subscription& sub) {
  return {{"kind", sub.kind},
          {"target", sub.target},
          {"enabled", sub.enabled},
          {"lead_min", optional_number(sub.lead_min)},
          {"notify_at_min", optional_number(sub.notify_at_min)}};
}

// A number, or null to clear it; `given` tells whether the field was there at all.
cv::result<std::optional<std::int64_t>> nullable_minutes(const json& body, std::string_view key, bool& given) {
  // An absent field and an explicit null both give an empty value, so only given tells them apart:
  // a leadMin of null sets it to true, a body without leadMin to false.
  given = has_field(body, key);
  if (!given || body[std::string(key)].is_null()) return std::optional<std::int64_t>{};
  auto value = integer_field(body, key);
  if (!value) return cv::fail(value.error());
  return std::optional<std::int64_t>{*value};
}

// A body naming a subscription: its checked kind and target, or why it is refused.
struct AimedBody {
  json body;
  std::string kind;
  std::string target;
  // Set when the request is refused; the other members are to be used only while it is empty.
  Verdict refusal;
};

AimedBody read_aimed(const Call& call) {
  AimedBody out;
  auto body = read_json_body(call);
  if (!body) return {json(), "", "", bad_input(body.error())};
  out.body = std::move(*body);
  auto kind = text_field(out.body, "kind");
  auto target = optional_field(out.body, "target", trimmed_text_field);
  if (auto problem = first_error(kind, target)) return {json(), "", "", bad_input(*problem)};
  out.kind = *kind;
  // A missing target becomes the empty string, the stored form for kinds without one.
  out.target = target->value_or("");
  out.refusal = check_kind(out.kind);
  // Skipped under an unknown kind, because check_target would take it for a kind without targets
  // and hide the real reason.
  if (!out.refusal) out.refusal = check_target(out.kind, out.target);
  return out;
}

}  // namespace

cv::result<Reply> on_subscriptions(World& world, Call& call) {
  std::int64_t user = call.user().user_id;
  auto subs = world.subscriptions.list(user);
  if (!subs) return cv::fail(subs.error());
  auto default_at = world.subscriptions.default_at(user);
  if (!default_at) return cv::fail(default_at.error());
  json list = json::array();
  for (const auto& sub : *subs) list.push_back(subscription_json(sub));
  return Reply({{"subs", std::move(list)}, {"defaultAt", optional_number(*default_at)}});
}

cv::result<Reply> on_put_subscription(World& world, Call& call) {
  AimedBody aimed = read_aimed(call);
  if (aimed.refusal) return Reply(*aimed.refusal);
  SubscriptionWrite write;
  auto enabled = bool_field(aimed.body, "enabled");
  auto lead = nullable_minutes(aimed.body, "leadMin", write.lead_given);
  auto at = nullable_minutes(aimed.body, "notifyAt", write.notify_at_given);
  // Has to come before the dereferences below, which need all three values parsed.
  if (auto problem = first_error(enabled, lead, at)) return Reply(bad_input(*problem));
  if (auto timing = check_timing(aimed.kind, *lead, *at)) return Reply(*timing);
  write.sub = {aimed.kind, aimed.target, *enabled, *lead, *at};
  auto stored = world.subscriptions.put(call.user().user_id, write, max_subscriptions, world.services.clock.now_ms());
  if (!stored) return cv::fail(stored.error());
  // The write ran but stored nothing because the limit is reached. The text spells out 200, so it
  // must follow max_subscriptions.
  if (!*stored) return Reply(Refusal{400, std::string(errors::sub_limit), "订阅最多 200 项"});
  return Reply::ok();
}

cv::result<Reply> on_delete_subscription(World& world, Call& call) {
  AimedBody aimed = read_aimed(call);
  if (aimed.refusal) return Reply(*aimed.refusal);
  if (auto removed = world.subscriptions.remove(call.user().user_id, aimed.kind, aimed.target); !removed) {
    return cv::fail(removed.error());
  }
  return Reply::ok();
}

cv::result<Reply> on_active_subscriptions(World& world, Call& call) {
  auto subs = world.subscriptions.list(call.user().user_id);
  if (!subs) return cv::fail(subs.error());
  // One reading of the clock, so the items describe the same moment.
  std::int64_t now = world.services.clock.now_ms();
  json items = json::array();
  for (const auto& sub : *subs) {
    if (!sub.enabled) continue;
    if (auto active = active_now(sub, now)) {
      items.push_back({{"kind", sub.kind}, {"title", active->title}, {"body", active->body}, {"link", active->link}});
    }
  }
  return Reply({{"items", std::move(items)}});
}

// A sample of the kind, marked as a test, to the administrator's own pages.
cv::result<Reply> on_test_notify(World& world, Call& call) {
  AimedBody aimed = read_aimed(call);
  if (aimed.refusal) return Reply(*aimed.refusal);
  // Built on the spot and not stored, so a sample needs no subscription.
  Subscription sub{aimed.kind, aimed.target, true, std::nullopt, std::nullopt};
  std::int64_t now = world.services.clock.now_ms();
  auto active = active_now(sub, now);
  // When the kind matches nothing at present, the sample falls back to the kind as title, the
  // target or a fixed line as body, and /subs as link.
  Telling sample{"test", "测试通知 · " + (active ? active->title : aimed.kind),
                 active ? active->body : (aimed.target.empty() ? "这是一条样例通知" : aimed.target),
                 active ? active->link : "/subs"};
  if (auto told = tell_world(world, call.user().user_id, sample, true); !told) return cv::fail(told.error());
  return Reply::ok();
}

}  // namespace cv::service::world
