#include "service/social/me_routes.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "service/core/request.hpp"
#include "service/core/text_controls.hpp"
#include "service/social/errors.hpp"
#include "service/social/presence_news.hpp"
#include "service/social/social_rules.hpp"
#include "service/team/room_rules.hpp"

namespace cv::service::social {
namespace {

using nlohmann::json;

// The notification categories the settings card switches.
constexpr std::array<std::string_view, 6> pref_categories = {"trade", "friend",     "world",
                                                             "room",  "moderation", "announce"};

constexpr std::size_t max_notify_kind = 32;
constexpr std::size_t max_notify_target = 64;

// Friends hear of the change; the caller's answer does not wait on them.
void tell_friends(Social& social, std::int64_t user) {
  if (auto told = announce_presence(social, user); !told) {
    std::fprintf(stderr, "presence not announced: %s\n", told.error().c_str());
  }
}

cv::result<std::map<std::string, bool>> prefs_from_json(const json& body) {
  if (!has_field(body, "prefs") || !body["prefs"].is_object()) return cv::fail("prefs 须为对象");
  std::map<std::string, bool> prefs;
  for (const auto& [category, on] : body["prefs"].items()) {
    if (std::find(pref_categories.begin(), pref_categories.end(), category) == pref_categories.end()) {
      return cv::fail("未知的通知类别：" + category);
    }
    if (!on.is_boolean()) return cv::fail("通知开关须为 true 或 false");
    prefs[category] = on.get<bool>();
  }
  return prefs;
}

json prefs_json(const std::map<std::string, bool>& prefs) {
  json out = json::object();
  for (const auto& [category, on] : prefs) out[category] = on;
  return {{"prefs", std::move(out)}};
}

bool is_kind_word(std::string_view kind) {
  return !kind.empty() && kind.size() <= max_notify_kind && std::all_of(kind.begin(), kind.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

}  // namespace

cv::result<Reply> on_state(Social& social, Call& call) {
  auto ingame = read_body(call, [](const json& body) { return bool_field(body, "ingame"); });
  if (!ingame) return Reply(bad_input(ingame.error()));
  std::int64_t user = call.user().user_id;
  auto changed = social.profiles.set_ingame(user, *ingame);
  if (!changed) return cv::fail(changed.error());
  if (*changed && social.presence.online(user)) tell_friends(social, user);
  return Reply::ok();
}

// {lfg, lfgNote}; switching off forgets the note.
cv::result<Reply> on_lfg(Social& social, Call& call) {
  auto body = read_json_body(call);
  if (!body) return Reply(bad_input(body.error()));
  auto on = bool_field(*body, "on");
  auto note = optional_field(*body, "note", trimmed_text_field);
  if (auto problem = first_error(on, note)) return Reply(bad_input(*problem));
  std::string kept = *on ? note->value_or("") : "";
  if (auto refused = check_lfg_note(kept)) return Reply(*refused);
  std::int64_t user = call.user().user_id;
  if (auto stored = social.profiles.set_lfg(user, *on, kept); !stored) return cv::fail(stored.error());
  tell_friends(social, user);
  return Reply({{"lfg", *on}, {"lfgNote", kept}});
}

// {signature}
cv::result<Reply> on_signature(Social& social, Call& call) {
  auto text = read_body(call, [](const json& body) { return trimmed_text_field(body, "text"); });
  if (!text) return Reply(bad_input(text.error()));
  if (auto refused = check_signature(*text)) return Reply(*refused);
  std::int64_t user = call.user().user_id;
  if (auto stored = social.profiles.set_signature(user, *text); !stored) return cv::fail(stored.error());
  tell_friends(social, user);
  return Reply({{"signature", *text}});
}

// {prefs}: only the switches the user set; a category not named is on.
cv::result<Reply> on_prefs(Social& social, Call& call) {
  auto prefs = social.profiles.prefs(call.user().user_id);
  if (!prefs) return cv::fail(prefs.error());
  return Reply(prefs_json(*prefs));
}

cv::result<Reply> on_put_prefs(Social& social, Call& call) {
  auto prefs = read_body(call, prefs_from_json);
  if (!prefs) return Reply(Refusal{400, std::string(errors::notify_prefs_invalid), prefs.error()});
  if (auto stored = social.profiles.put_prefs(call.user().user_id, *prefs); !stored) return cv::fail(stored.error());
  return Reply(prefs_json(*prefs));
}

// {items: [{kind, title, body, link}]}: what the user's subscriptions have due now. No
// subscription can be made here yet, so nothing is ever due.
cv::result<Reply> on_active_subscriptions(Social&, Call&) {
  return Reply({{"items", json::array()}});
}

// An administrator's sample notification of a kind, to their own pages.
cv::result<Reply> on_test_notify(Social& social, Call& call) {
  auto body = read_json_body(call);
  if (!body) return Reply(bad_input(body.error()));
  auto kind = text_field(*body, "kind");
  auto target = optional_field(*body, "target", trimmed_text_field);
  if (auto problem = first_error(kind, target)) return Reply(bad_input(*problem));
  std::string aim = target->value_or("");
  if (!is_kind_word(*kind)) return Reply(bad_input("通知类别无效"));
  if (has_controls(aim) || team::text_length(aim) > max_notify_target) return Reply(bad_input("订阅目标无效"));
  team::NewNotification sample{*kind, "测试通知 · " + *kind, aim.empty() ? "这是一条样例通知" : aim, "", "{}"};
  if (auto sent = notify(social, call.user().user_id, sample, true); !sent) return cv::fail(sent.error());
  return Reply::ok();
}

}  // namespace cv::service::social
