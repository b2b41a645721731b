/*
 * Turns social records into the JSON that pages receive. presence_json is the common base:
 * friend_json and request_json start from its object and add their own fields with update, which
 * overwrites a key already there. Whether a person is online is passed in by the caller, since the
 * records do not hold it. Nothing here reads a store or a clock.
 */
#include "service/social/social_json.hpp"

#include "service/core/clock.hpp"
#include "service/titles/title_json.hpp"

namespace cv::service::social {

using nlohmann::json;

// The stored away status and in-game flag may outlast a connection, so both are masked by online;
// lfg and signature are shown either way.
json presence_json(const Person& person, bool online) {
  return {{"userId", std::to_string(person.id)},
          {"online", online},
          {"away", online && person.manual_status == "away"},
          {"ingame", online && person.profile.ingame},
          {"lfg", person.profile.lfg},
          {"signature", person.profile.signature}};
}

// Builds the row in layers: presence, then the fixed fields, then those that depend on what the
// row holds. now serves only as the last-seen time of a friend who is online.
json friend_json(const FriendRow& row, bool online, std::int64_t now) {
  const Person& p = row.person;
  json out = presence_json(p, online);
  out.update({{"username", p.username},
              {"name", p.name},
              {"friendshipId", row.friendship_id},
              {"lfgNote", p.profile.lfg ? p.profile.lfg_note : ""},
              {"unread", row.unread},
              {"groupId", row.group_id ? json(std::to_string(*row.group_id)) : json(nullptr)},
              {"friendedAt", iso_utc_millis(row.friended_at)},
              {"room", nullptr},
              {"title", titles::worn_json(p.title)},
              {"creditBadge", "good"},
              {"watching", row.watching}});
  // Text and time go out together or not at all, so a page never gets one without the other.
  if (row.last_msg && row.last_msg_at) {
    out["lastMsg"] = *row.last_msg;
    out["lastMsgAt"] = iso_utc_millis(*row.last_msg_at);
  }
  // An offline friend with no recorded time gets no lastSeen key.
  if (online) {
    out["lastSeen"] = iso_utc_millis(now);
  } else if (p.profile.last_seen) {
    out["lastSeen"] = iso_utc_millis(*p.profile.last_seen);
  }
  // Replaces the null set above, so the room key is present in both cases.
  if (const auto& room = row.room) {
    out["room"] = {{"code", room->code},
                   {"name", room->name},
                   {"era", room->era},
                   {"members", room->members},
                   {"capacity", room->capacity},
                   {"hasPassword", room->has_password},
                   {"joinLocked", room->join_locked}};
  }
  return out;
}

json request_json(const RequestRow& row, bool online) {
  const Person& p = row.person;
  // An outgoing request starts from an empty object, which keeps online, lfg and signature out of
  // it.
  json out = row.outgoing ? json::object() : presence_json(p, online);
  out.update({{"friendshipId", row.friendship_id},
              {"userId", std::to_string(p.id)},
              {"username", p.username},
              {"name", p.name},
              {"title", titles::worn_json(p.title)}});
  return out;
}

json own_profile_json(const Profile& profile) {
  // A note may remain stored while lfg is off; it is then sent as empty text.
  return {{"lfg", profile.lfg}, {"lfgNote", profile.lfg ? profile.lfg_note : ""}, {"signature", profile.signature}};
}

json group_json(const Group& group) {
  return {{"id", std::to_string(group.id)}, {"name", group.name}, {"sort", group.sort}};
}

// A recalled message keeps its place in the conversation with its id, sender and time, but its
// body goes out empty.
json message_json(const DirectMessage& m) {
  json out = {{"id", std::to_string(m.id)},
              {"from", std::to_string(m.sender_id)},
              {"body", m.recalled ? "" : m.body},
              {"at", iso_utc_millis(m.created_at)},
              {"recalled", m.recalled}};
  if (m.read_at) out["readAt"] = iso_utc_millis(*m.read_at);
  return out;
}

json user_ref_json(const Person& person) {
  return {{"userId", std::to_string(person.id)}, {"name", person.name}};
}

json notification_frame(const team::Notification& item, bool test) {
  return {{"id", std::to_string(item.id)},
          {"title", item.title},
          {"body", item.body},
          {"kind", item.kind},
          {"link", item.link},
          {"test", test},
          {"created_at", iso_utc_millis(item.created_at)}};
}

}  // namespace cv::service::social
