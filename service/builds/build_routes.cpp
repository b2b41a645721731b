/*
 * Handles listing, reading, saving, deleting and liking builds. Handlers for one build first
 * resolve the code in the path, then check visibility or ownership, and only then count, change or
 * return anything. Saves pass the body through build_input_from_json() and derive_fields(), so
 * create and update store fields made by the same rules. A Refusal found on the way is sent as the
 * reply, while a store or catalogue error is returned as a failed result.
 */
#include "service/builds/build_routes.hpp"

#include <random>

#include "service/builds/build_input.hpp"
#include "service/builds/build_json.hpp"
#include "service/builds/build_rules.hpp"
#include "service/builds/errors.hpp"
#include "service/core/request.hpp"

namespace cv::service::builds {
namespace {

using nlohmann::json;

// Leaves out I, O, 0 and 1, which are easily confused when read or typed. The 32 characters that
// remain are equally likely.
constexpr std::string_view code_letters = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr int code_attempts = 8;

// Each thread has its own generator, seeded on first use, so concurrent requests need no lock.
// Uniqueness is not promised here; on_create() deals with a code already taken.
std::string new_code() {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, code_letters.size() - 1);
  std::string code;
  for (std::size_t i = 0; i < code_length; ++i) code += code_letters[pick(random)];
  return code;
}

Refusal not_found() {
  return {404, std::string(errors::not_found), "配置不存在"};
}

// The build the path names, or the refusal of a malformed code or of a missing build.
cv::result<std::variant<Refusal, StoredBuild>> named_build(Builds& builds, const Call& call) {
  using Out = std::variant<Refusal, StoredBuild>;
  const auto code = call.param(1);
  // Tested before the lookup, so a malformed code never reaches the store.
  if (!valid_code(code)) return Out{bad_code()};
  auto found = builds.store.find(code);
  if (!found) return cv::fail(found.error());
  if (!*found) return Out{not_found()};
  return Out{std::move(**found)};
}

// A visitor gets the default Viewer with no user id, and friendship is not looked up. For a
// signed-in user a failed lookup is an error, not a "no", so visibility is never decided on a
// guess.
cv::result<Viewer> viewer_of(Builds& builds, const Call& call, std::int64_t owner_id) {
  Viewer viewer;
  if (!call.caller()) return viewer;
  viewer.user_id = call.user().user_id;
  viewer.admin = call.user().is_admin();
  auto friends = builds.store.friends(call.user().user_id, owner_id);
  if (!friends) return cv::fail(friends.error());
  viewer.friend_of_owner = *friends;
  return viewer;
}

cv::result<std::variant<Refusal, BuildFields>> fields_of(Builds& builds, const Call& call) {
  using Out = std::variant<Refusal, BuildFields>;
  auto input = read_body(call, build_input_from_json);
  // A body that can't be read is the client's error and becomes a refusal; failures from
  // derive_fields() pass through unchanged.
  if (!input) return Out{bad_input(input.error())};
  return derive_fields(builds.catalog, *input);
}

}  // namespace

cv::result<Reply> on_list(Builds& builds, Call& call) {
  ListQuery query;
  query.scope = call.query("scope").value_or("mine");
  // An unknown scope falls back to the caller's own builds instead of being refused.
  if (query.scope != "mine" && query.scope != "friends" && query.scope != "public") query.scope = "mine";
  // Read without testing caller(), so the route has to require a signed-in user.
  query.viewer_id = call.user().user_id;
  query.title = std::string(trim(call.query("q").value_or("")));
  query.item = std::string(trim(call.query("item").value_or("")));
  query.hot = call.query("sort").value_or("new") == "hot";
  query.page = int_param(call, "page", 1, 1, 100000);
  auto page = builds.store.list(query);
  if (!page) return cv::fail(page.error());
  json items = json::array();
  for (const auto& build : page->items) items.push_back(list_item_json(build));
  return Reply(json{{"items", std::move(items)}, {"total", page->total}});
}

cv::result<Reply> on_get(Builds& builds, Call& call) {
  auto named = named_build(builds, call);
  if (!named) return cv::fail(named.error());
  if (auto* refused = std::get_if<Refusal>(&*named)) return Reply(*refused);
  auto& build = std::get<StoredBuild>(*named);
  auto viewer = viewer_of(builds, call, build.owner_id);
  if (!viewer) return cv::fail(viewer.error());
  // Comes before the view count, so a refused request leaves no trace on the build.
  if (auto hidden = check_visible(build.fields.visibility, build.owner_id, *viewer)) return Reply(*hidden);
  // A visitor's empty id differs from every owner id and so counts as a view. With owner 7, viewer
  // 7 is not counted, but viewer 9 and a visitor are.
  if (viewer->user_id != build.owner_id) {
    if (auto counted = builds.store.add_view(build.code); !counted) return cv::fail(counted.error());
    // The build was loaded before add_view(), so the copy is raised as well: 41 loaded is answered
    // as 42.
    ++build.views;
  }
  bool liked = false;
  if (viewer->user_id) {
    auto found = builds.store.liked(build.code, *viewer->user_id);
    if (!found) return cv::fail(found.error());
    liked = *found;
  }
  auto object = builds.catalog.object(build.fields.item_unique);
  if (!object) return cv::fail(object.error());
  // An object gone from the catalogue is passed as null, so an old build can still be opened.
  auto body = build_json(build, object->value_or(json()), liked);
  if (!body) return cv::fail(body.error());
  return Reply(*body);
}

cv::result<Reply> on_create(Builds& builds, Call& call) {
  auto fields = fields_of(builds, call);
  if (!fields) return cv::fail(fields.error());
  if (auto* refused = std::get_if<Refusal>(&*fields)) return Reply(*refused);
  // The fields are derived once, outside the loop, so another try costs only a new code and an
  // insert. A false result means the code was taken; a store error ends the loop at once.
  for (int attempt = 0; attempt < code_attempts; ++attempt) {
    const auto code = new_code();
    auto created =
        builds.store.create(code, call.user().user_id, std::get<BuildFields>(*fields), builds.clock.now_ms());
    if (!created) return cv::fail(created.error());
    if (*created) return Reply({{"code", code}});
  }
  // Running out of tries is a failure of the service, not a refusal, since the input was fine.
  return cv::fail("no free build code after several draws");
}

cv::result<Reply> on_update(Builds& builds, Call& call) {
  auto named = named_build(builds, call);
  if (!named) return cv::fail(named.error());
  if (auto* refused = std::get_if<Refusal>(&*named)) return Reply(*refused);
  const auto& build = std::get<StoredBuild>(*named);
  // Ownership is settled before the body is read, so someone who may not edit the build gets that
  // refusal whatever they sent. check_owner() is also told whether the caller is an administrator.
  if (auto denied = check_owner(build.owner_id, call.user().user_id, call.user().is_admin())) return Reply(*denied);
  auto fields = fields_of(builds, call);
  if (!fields) return cv::fail(fields.error());
  if (auto* refused = std::get_if<Refusal>(&*fields)) return Reply(*refused);
  if (auto saved = builds.store.update(build.code, std::get<BuildFields>(*fields), builds.clock.now_ms()); !saved) {
    return cv::fail(saved.error());
  }
  // The code stays the same through an update, so existing references to the build keep working.
  return Reply({{"code", build.code}});
}

cv::result<Reply> on_delete(Builds& builds, Call& call) {
  auto named = named_build(builds, call);
  if (!named) return cv::fail(named.error());
  if (auto* refused = std::get_if<Refusal>(&*named)) return Reply(*refused);
  const auto& build = std::get<StoredBuild>(*named);
  // Unlike on_like(), this asks for ownership, not visibility: being able to see a build is not
  // enough to delete it.
  if (auto denied = check_owner(build.owner_id, call.user().user_id, call.user().is_admin())) return Reply(*denied);
  if (auto removed = builds.store.remove(build.code); !removed) return cv::fail(removed.error());
  return Reply::ok();
}

cv::result<Reply> on_like(Builds& builds, Call& call) {
  auto named = named_build(builds, call);
  if (!named) return cv::fail(named.error());
  if (auto* refused = std::get_if<Refusal>(&*named)) return Reply(*refused);
  const auto& build = std::get<StoredBuild>(*named);
  auto viewer = viewer_of(builds, call, build.owner_id);
  if (!viewer) return cv::fail(viewer.error());
  // Liking follows the same visibility rule as reading, so a build the caller can't open can't be
  // liked either.
  if (auto hidden = check_visible(build.fields.visibility, build.owner_id, *viewer)) return Reply(*hidden);
  // Each call flips the like, so sending the same request twice undoes it. The reply carries the
  // new state and total for the page to show.
  auto like = builds.store.toggle_like(build.code, call.user().user_id);
  if (!like) return cv::fail(like.error());
  return Reply({{"liked", like->liked}, {"likes", like->likes}});
}

}  // namespace cv::service::builds
