/*
 * Handles what users change about themselves. Each handler checks the body and stores the value
 * under the caller's id; those whose value friends see tell them only after that, so friends do
 * not hear of a change that failed to be stored. Trouble in telling them goes to stderr and leaves
 * the reply as it is. The notification switches are read and stored without telling friends.
 */
#include "service/social/me_routes.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "service/core/request.hpp"
#include "service/social/errors.hpp"
#include "service/social/presence_news.hpp"
#include "service/social/social_rules.hpp"

namespace cv::service::social {
namespace {

using nlohmann::json;

// The notification categories the settings card switches.
constexpr std::array<std::string_view, 6> pref_categories = {"trade", "friend",     "world",
                                                             "room",  "moderation", "announce"};

// Friends hear of the change; the caller's answer does not wait on them.
void tell_friends(Social& social, std::int64_t user) {
  if (auto told = announce_presence(social, user); !told) {
    std::fprintf(stderr, "presence not announced: %s\n", told.error().c_str());
  }
}

// One unknown category or one value that is not a boolean refuses the whole body, so a partly
// valid one stores nothing. An empty object passes and gives an empty map.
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
  // A default json is null; starting from an object makes an empty map come out as {}.
  json out = json::object();
  for (const auto& [category, on] : prefs) out[category] = on;
  return {{"prefs", std::move(out)}};
}

}  // namespace

cv::result<Reply> on_state(Social& social, Call& call) {
  auto ingame = read_body(call, [](const json& body) { return bool_field(body, "ingame"); });
  if (!ingame) return Reply(bad_input(ingame.error()));
  std::int64_t user = call.user().user_id;
  auto changed = social.profiles.set_ingame(user, *ingame);
  if (!changed) return cv::fail(changed.error());
  // Friends are told only when set_ingame answered true and the user is online; on_lfg and
  // on_signature tell them without either test.
  if (*changed && social.presence.online(user)) tell_friends(social, user);
  return Reply::ok();
}

// {lfg, lfgNote}; switching off forgets the note.
cv::result<Reply> on_lfg(Social& social, Call& call) {
  auto body = read_json_body(call);
  if (!body) return Reply(bad_input(body.error()));
  auto on = bool_field(*body, "on");
  auto note = optional_field(*body, "note", trimmed_text_field);
  // Both fields are read before either is judged, so a problem in the one or the other is answered
  // from this single place.
  if (auto problem = first_error(on, note)) return Reply(bad_input(*problem));
  // Switching off drops a note sent along: {"on": false, "note": "hi"} stores and answers an empty
  // note. The check below sees this kept text, not the one that was sent.
  std::string kept = *on ? note->value_or("") : "";
  if (auto refused = check_lfg_note(kept)) return Reply(*refused);
  std::int64_t user = call.user().user_id;
  if (auto stored = social.profiles.set_lfg(user, *on, kept); !stored) return cv::fail(stored.error());
  tell_friends(social, user);
  // Answers the note as stored, which may differ from the one sent because it was trimmed or
  // dropped.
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
  // Anything wrong with the body is answered under this route's own error code instead of through
  // bad_input, with the reader's text as the message.
  if (!prefs) return Reply(Refusal{400, std::string(errors::notify_prefs_invalid), prefs.error()});
  if (auto stored = social.profiles.put_prefs(call.user().user_id, *prefs); !stored) return cv::fail(stored.error());
  // Echoes the switches just sent; they are not read back from the store.
  return Reply(prefs_json(*prefs));
}

}  // namespace cv::service::social
