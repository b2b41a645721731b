/*
 * Answers requests about friend groups: each handler reads the path id or the body first and calls
 * the group store once that input has passed. Bad input, a full list and a group that is not the
 * caller's come back as a Reply holding a Refusal, while a store error is passed on as a failed
 * result. Every store call carries the caller's user id, which confines it to that user's groups.
 */
#include "service/social/group_routes.hpp"

#include "service/core/request.hpp"
#include "service/social/errors.hpp"
#include "service/social/social_json.hpp"
#include "service/social/social_rules.hpp"

namespace cv::service::social {
namespace {

using nlohmann::json;

Refusal group_not_found() {
  return {404, std::string(errors::group_not_found), "分组不存在"};
}

// A checked group name from {name}, or the refusal.
struct NameRead {
  std::string name;
  // When set, name is empty and must not be used.
  Verdict refusal;
};
NameRead group_name(const Call& call) {
  auto name = read_body(call, [](const json& body) { return trimmed_text_field(body, "name"); });
  if (!name) return {{}, bad_input(name.error())};
  if (auto refused = check_group_name(*name)) return {{}, refused};
  return {std::move(*name), std::nullopt};
}

// The path's group id (group 1).
std::optional<std::int64_t> group_id(const Call& call) {
  return parse_id(call.param(1));
}

// Keeps a store error an error, turns false into the 404 and true into a plain ok.
cv::result<Reply> owned(const cv::result<bool>& done) {
  if (!done) return cv::fail(done.error());
  if (!*done) return Reply(group_not_found());
  return Reply::ok();
}

struct MoveForm {
  std::int64_t friend_id;
  std::optional<std::int64_t> group_id;  // none: out of every group
};

cv::result<MoveForm> move_from_json(const json& body) {
  auto friend_id = id_field(body, "friendId");
  if (!friend_id) return cv::fail(friend_id.error());
  // A body with only friendId means the same as a null groupId. has_field is asked first because
  // operator[] on a const json must not be given a missing key.
  if (!has_field(body, "groupId") || body["groupId"].is_null()) return MoveForm{*friend_id, std::nullopt};
  auto group = id_field(body, "groupId");
  if (!group) return cv::fail(group.error());
  return MoveForm{*friend_id, *group};
}

}  // namespace

// {group: {id, name, sort}}
cv::result<Reply> on_group_create(Social& social, Call& call) {
  NameRead read = group_name(call);
  if (read.refusal) return Reply(*read.refusal);
  // The limit is handed to the store, which counts and inserts under one hold of the connection; a
  // count taken here could be out of date by the insert.
  auto group = social.groups.create(call.user().user_id, read.name, max_groups);
  if (!group) return cv::fail(group.error());
  // The 20 in the text is written out by hand and has to follow max_groups.
  if (!*group) return Reply(Refusal{409, std::string(errors::group_limit), "分组数已达上限 20"});
  return Reply({{"group", group_json(**group)}});
}

cv::result<Reply> on_group_rename(Social& social, Call& call) {
  auto id = group_id(call);
  // An id that does not parse gets the same answer as an unknown group, before the body is read.
  if (!id) return Reply(group_not_found());
  NameRead read = group_name(call);
  if (read.refusal) return Reply(*read.refusal);
  return owned(social.groups.rename(call.user().user_id, *id, read.name));
}

cv::result<Reply> on_group_delete(Social& social, Call& call) {
  auto id = group_id(call);
  if (!id) return Reply(group_not_found());
  return owned(social.groups.remove(call.user().user_id, *id));
}

cv::result<Reply> on_group_move(Social& social, Call& call) {
  auto form = read_body(call, move_from_json);
  if (!form) return Reply(bad_input(form.error()));
  auto moved = social.groups.move(call.user().user_id, form->friend_id, form->group_id);
  if (!moved) return cv::fail(moved.error());
  switch (*moved) {
    case GroupStore::Move::no_group:
      return Reply(group_not_found());
    case GroupStore::Move::no_friend:
      return Reply(friend_not_found());
    case GroupStore::Move::moved:
      break;
  }
  return Reply::ok();
}

}  // namespace cv::service::social
