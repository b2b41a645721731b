/*
 * Turns the user directory's requests into calls on the queries in `user_desk` and wraps their
 * results as replies. The reading routes take the clock once and run a single callback through
 * `services.db.with`. The role route goes through `decide` instead, where `change_role` checks the
 * change, makes it and records it on the same connection. Refusals travel as values inside a
 * successful result, apart from database failures.
 */
#include "service/admin/user_routes.hpp"

#include <string>

#include "service/admin/audit_store.hpp"
#include "service/admin/decision.hpp"
#include "service/admin/errors.hpp"
#include "service/admin/staff_refusals.hpp"
#include "service/admin/user_desk.hpp"
#include "service/core/request.hpp"
#include "service/core/staff_roles.hpp"

namespace cv::service::admin {
namespace {

using nlohmann::json;

constexpr int search_results = 20;

struct RoleChange {
  std::int64_t user_id;
  std::string role;
};

cv::result<RoleChange> role_change_from_json(const json& body) {
  auto user = id_field(body, "userId");
  auto role = trimmed_text_field(body, "role");
  if (auto problem = first_error(user, role)) return cv::fail(*problem);
  return RoleChange{*user, std::move(*role)};
}

// Only an owner makes or unmakes an owner; nobody changes their own role.
cv::result<Verdict> change_role(Connection& conn, const RoleChange& change, const Caller& staff, std::int64_t now) {
  // Comes first, so a change to one's own account is refused whatever the role asked for and
  // without a query.
  if (change.user_id == staff.user_id) return Verdict{conflict(errors::own_account, "不能修改自己的角色")};
  auto current = role_of(conn, change.user_id);
  if (!current) return cv::fail(current.error());
  if (!*current) return Verdict{not_found(errors::user_not_found, "用户不存在")};
  // Looks at both ends of the change: making a user an owner and giving an owner another role each
  // need an owner.
  const bool touches_owner = change.role == "owner" || **current == "owner";
  if (touches_owner && staff.role != "owner") return Verdict{forbidden(errors::owner_only, "只有站长可以任免站长")};
  if (auto set = set_role(conn, change.user_id, change.role); !set) return cv::fail(set.error());
  // `current` was read before the update, so `from` still holds the old role.
  json detail = {{"from", **current}, {"to", change.role}};
  auto recorded =
      record_decision(conn, staff.user_id, "role.set", "user:" + std::to_string(change.user_id), detail.dump(), now);
  if (!recorded) return cv::fail(recorded.error());
  // An empty `Verdict` means nothing was refused.
  return Verdict{};
}

}  // namespace

// {items, total, pageSize}; ?kw= narrows by name or address.
cv::result<Reply> on_users(Services& services, Call& call) {
  // A keyword of spaces only is trimmed to an empty one, which here lists every user.
  const std::string keyword(trim(call.query("kw").value_or("")));
  // The bounds keep the offset in `user_page` from going negative, and its product within 100000 ×
  // 50 = 5,000,000, which fits an `int`.
  const int page = int_param(call, "page", 1, 1, 100000);
  const int page_size = int_param(call, "pageSize", 9, 1, 50);
  const std::int64_t now = services.clock.now_ms();
  auto listed = services.db.with([&](Connection& conn) { return user_page(conn, keyword, page, page_size, now); });
  if (!listed) return cv::fail(listed.error());
  (*listed)["pageSize"] = page_size;
  return Reply(*listed);
}

// {items}: the first users whose name or address holds ?kw=; none without a keyword.
cv::result<Reply> on_search_users(Services& services, Call& call) {
  const std::string keyword(trim(call.query("kw").value_or("")));
  // Needed because `user_page` takes an empty keyword to mean all users.
  if (keyword.empty()) return Reply({{"items", json::array()}});
  const std::int64_t now = services.clock.now_ms();
  auto found = services.db.with([&](Connection& conn) { return user_page(conn, keyword, 1, search_results, now); });
  if (!found) return cv::fail(found.error());
  // Only the items are passed on; the total that `user_page` also counts is dropped.
  return Reply({{"items", std::move((*found)["items"])}});
}

cv::result<Reply> on_user_profile(Services& services, Call& call) {
  // Wraps the path part in a small object so that `id_field` can read it like a body field. An id
  // it rejects gets the same 404 as an unknown user.
  auto id = id_field(json{{"id", call.param(1)}}, "id");
  if (!id) return Reply(not_found(errors::user_not_found, "用户不存在"));
  const std::int64_t now = services.clock.now_ms();
  auto profile = services.db.with([&](Connection& conn) { return user_profile(conn, *id, now); });
  if (!profile) return cv::fail(profile.error());
  if (!*profile) return Reply(not_found(errors::user_not_found, "用户不存在"));
  return Reply(**profile);
}

// {userId, role}: gives a user a known role; the change holds from the user's next request.
cv::result<Reply> on_set_role(Services& services, Call& call) {
  auto change = read_body(call, role_change_from_json);
  if (!change) return Reply(bad_input(change.error()));
  // Settled before `decide`, so an unknown role never reaches the database.
  if (!is_known_role(change->role)) return Reply(Refusal{400, std::string(errors::unknown_role), "未知的角色"});
  const std::int64_t now = services.clock.now_ms();
  return decision_reply(
      decide(services.db, [&](Connection& conn) { return change_role(conn, *change, call.user(), now); }));
}

}  // namespace cv::service::admin
