/*
 * Builds each route as a chain of wrapped functions at registration and walks the list for each
 * request. For a state-changing route the chain runs the origin check first, then the session and
 * access check, then the feature's handler; GET routes start at the session check, and plain
 * routes have neither. Each layer either answers at once or passes the request and its regex
 * groups inward. Body limits sit in a separate list, since they are asked for by raw target rather
 * than through a matched route.
 */
#include "service/core/router.hpp"

#include "service/core/capacity.hpp"
#include "service/core/json_reply.hpp"
#include "service/core/staff_roles.hpp"
#include "service/core/write_guard.hpp"

namespace cv::service {
namespace {

// The one place where a handler's failure becomes the internal-error answer.
HttpAnswer outcome_answer(const cv::result<Reply>& outcome) {
  if (!outcome) return internal_error(outcome.error());
  return json_answer(*outcome);
}

// The caller of the request's session, or the refusal of a caller this route does not admit.
using Admission = std::variant<Reply, std::optional<Caller>>;

// Three outcomes share the return value: a failed lookup is an error, a refused caller is a Reply,
// and an admitted one is an optional that stays empty for a guest. The session is looked up even
// on an open route, so its handler can know a signed-in caller, and a failed lookup fails that
// route as well.
cv::result<Admission> admitted(Sessions& sessions, const DecodedRequest& req, Access access) {
  std::optional<Caller> caller;
  if (auto token = session_token(req.header("Cookie"))) {
    auto found = sessions.find(*token);
    if (!found) return cv::fail(found.error());
    caller = std::move(*found);
  }
  if (int status = access.refusal(caller)) return Admission{Reply(status_refusal(status))};
  return Admission{std::move(caller)};
}

// The route's handler with the caller it admits.
template <class Handler>
auto guarded(Sessions& sessions, Access access, Handler handler) {
  // Sessions is captured by reference and must outlive the stored route. Access and handler are
  // held by value, as the registering call has returned by the time a request arrives.
  return [&sessions, access, handler = std::move(handler)](const DecodedRequest& req,
                                                           std::vector<std::string> groups) -> HttpAnswer {
    auto caller = admitted(sessions, req, access);
    if (!caller) return outcome_answer(cv::fail(caller.error()));
    if (auto* refused = std::get_if<Reply>(&*caller)) return outcome_answer(*refused);
    Call call(req, std::move(groups), std::move(std::get<std::optional<Caller>>(*caller)));
    return handler(call);
  };
}

// A state-changing route: refused before the session is looked up when another site could
// have sent it. `refusal(req, origin)` answers the status to refuse with, or 0.
template <class Route, class Check>
auto guarded_write(Route route, Check refusal) {
  return [route = std::move(route), refusal](const DecodedRequest& req, std::vector<std::string> groups) -> HttpAnswer {
    // The string must stay a named local, because sent_origin is a view into it. The optional
    // keeps a missing Origin header apart from one sent empty, and the check receives that
    // difference.
    const std::string origin = req.header("Origin");
    const auto sent_origin = req.has_header("Origin") ? std::optional<std::string_view>(origin) : std::nullopt;
    if (int status = refusal(req, sent_origin)) return json_answer(status_refusal(status));
    return route(req, std::move(groups));
  };
}

// A route with a JSON body.
template <class Route>
auto writing(Route route) {
  // Unlike the upload check, this one also looks at the Content-Type.
  return guarded_write(std::move(route), [](const DecodedRequest& req, std::optional<std::string_view> origin) {
    return write_refusal(req.header("Content-Type"), origin, req.header("Host"));
  });
}

// A route whose body is a file's raw bytes, of any content type.
template <class Route>
auto uploading(Route route) {
  return guarded_write(std::move(route), [](const DecodedRequest& req, std::optional<std::string_view> origin) {
    return upload_refusal(origin, req.header("Host"));
  });
}

// The handler behind its session check, its outcome answered.
auto answered(Sessions& sessions, Access access, Router::Bound handler) {
  return guarded(sessions, access,
                 [handler = std::move(handler)](Call& call) { return outcome_answer(handler(call)); });
}

bool method_is(const std::string& sent, std::string_view expected) {
  // A HEAD is answered as its GET; the transport leaves the body out.
  return sent == expected || (expected == "GET" && sent == "HEAD");
}

}  // namespace

// A guest gets 401 before any role is considered, so 403 is only given to a signed-in caller. The
// user level has no test of its own: any caller who gets past the 401 reaches the final 0.
int Access::refusal(const std::optional<Caller>& caller) const {
  if (level_ == Level::open) return 0;
  if (!caller) return 401;
  if (level_ == Level::admin && !caller->is_admin()) return 403;
  if (level_ == Level::staff && !has_permission(caller->role, permission_)) return 403;
  return 0;
}

void Router::add(Method method, const std::string& pattern, Access access, Bound handler) {
  auto route = answered(sessions_, access, std::move(handler));
  if (method == Method::get) {
    routes_.push_back({method, std::regex(pattern), std::move(route)});
  } else {
    // POST, PUT and DELETE all take this branch, so a DELETE goes through the Content-Type and
    // origin check too.
    routes_.push_back({method, std::regex(pattern), writing(std::move(route))});
  }
}

void Router::add_upload(const std::string& pattern, std::size_t max_body, Access access, Bound handler) {
  routes_.push_back({Method::post, std::regex(pattern), uploading(answered(sessions_, access, std::move(handler)))});
  // Registered with the same pattern as the route, so that body_limit can find the size without
  // running the route.
  body_limits_.emplace_back(std::regex(pattern), max_body);
}

void Router::add_stream(const std::string& pattern, Access access, BoundStream handler) {
  routes_.push_back({Method::get, std::regex(pattern),
                     guarded(sessions_, access, [handler = std::move(handler)](Call& call) -> HttpAnswer {
                       // The handler may fail, refuse with an ordinary reply, or open a stream;
                       // only the last gets the event-stream headers. The reply forms go through
                       // outcome_answer like those of other routes.
                       auto opening = handler(call);
                       if (!opening) return outcome_answer(cv::fail(opening.error()));
                       if (auto* refused = std::get_if<Reply>(&*opening)) return outcome_answer(*refused);
                       HttpAnswer answer;
                       // Event streams must arrive as they are written: no-cache stops reuse of a
                       // stored copy, and X-Accel-Buffering asks a reverse proxy that honours it
                       // not to collect the output first.
                       answer.headers = {{"Content-Type", "text/event-stream; charset=utf-8"},
                                         {"Cache-Control", "no-cache"},
                                         {"X-Accel-Buffering", "no"}};
                       answer.stream = std::move(std::get<EventStream>(*opening));
                       return answer;
                     })});
}

void Router::plain_get(const std::string& pattern, Plain handler) {
  routes_.push_back({Method::get, std::regex(pattern),
                     [handler = std::move(handler)](const DecodedRequest& req, std::vector<std::string> groups) {
                       return handler(Call(req, std::move(groups), std::nullopt));
                     }});
}

HttpAnswer Router::route(const DecodedRequest& req) const {
  // Indexed by the Method enum's value, so both must keep the same order: get is 0 and "GET", del
  // is 3 and "DELETE".
  static constexpr std::string_view method_names[] = {"GET", "POST", "PUT", "DELETE"};
  for (const auto& route : routes_) {
    if (!method_is(req.method(), method_names[static_cast<int>(route.method)])) continue;
    std::smatch found;
    if (!std::regex_match(req.path(), found, route.pattern)) continue;
    // Group 0 is the whole path and the parameters start at 1: "/items/(\d+)" on "/items/7" gives
    // {"/items/7", "7"}. An optional group that took no part becomes an empty string.
    return route.handler(req, std::vector<std::string>(found.begin(), found.end()));
  }
  // Reached also when a path matched only under another method, so a GET on a POST-only path goes
  // to the fallback, and other methods get 404.
  if (fallback_ && method_is(req.method(), "GET")) return fallback_(Call(req, {}, std::nullopt));
  return json_answer(status_refusal(404));
}

std::size_t Router::body_limit(std::string_view method, std::string_view target) const {
  // Only the POST registrations add limits, so other methods skip the search.
  if (method != "POST") return max_body_bytes;
  // Patterns must match a whole path, so the query is cut: "/a?b=1" becomes "/a". Without a '?'
  // find gives npos and the whole target stays.
  const std::string path(target.substr(0, target.find('?')));
  for (const auto& [pattern, limit] : body_limits_) {
    if (std::regex_match(path, pattern)) return limit;
  }
  return max_body_bytes;
}

}  // namespace cv::service
