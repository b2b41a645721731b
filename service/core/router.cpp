#include "service/core/router.hpp"

#include <httplib.h>

#include "service/core/json_reply.hpp"
#include "service/core/write_guard.hpp"

namespace cv::service {
namespace {

// The one place where a handler's failure becomes the internal-error answer.
void send_outcome(httplib::Response& res, const cv::result<Reply>& outcome) {
  if (!outcome) return send_internal_error(res, outcome.error());
  send_reply(res, *outcome);
}

// The caller of the request's session, or the refusal of a caller this route does not admit.
using Admission = std::variant<Reply, std::optional<Caller>>;

cv::result<Admission> admitted(Sessions& sessions, const httplib::Request& req, Access access) {
  std::optional<Caller> caller;
  if (auto token = session_token(req.get_header_value("Cookie"))) {
    auto found = sessions.find(*token);
    if (!found) return cv::fail(found.error());
    caller = std::move(*found);
  }
  if (access != Access::open && !caller) return Admission{Reply(status_refusal(401))};
  if (access == Access::admin && !caller->is_admin()) return Admission{Reply(status_refusal(403))};
  return Admission{std::move(caller)};
}

template <class Handler>
httplib::Server::Handler guarded(Sessions& sessions, Access access, Handler handler) {
  return [&sessions, access, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
    auto caller = admitted(sessions, req, access);
    if (!caller) return send_outcome(res, cv::fail(caller.error()));
    if (auto* refused = std::get_if<Reply>(&*caller)) return send_outcome(res, *refused);
    Call call(req, std::move(std::get<std::optional<Caller>>(*caller)));
    handler(call, res);
  };
}

// A state-changing route: refused before the session is looked up when another site could
// have sent it.
httplib::Server::Handler writing(httplib::Server::Handler route) {
  return [route = std::move(route)](const httplib::Request& req, httplib::Response& res) {
    const std::string origin = req.get_header_value("Origin");
    const auto sent_origin = req.has_header("Origin") ? std::optional<std::string_view>(origin) : std::nullopt;
    if (int status = write_refusal(req.get_header_value("Content-Type"), sent_origin, req.get_header_value("Host"))) {
      return send_reply(res, status_refusal(status));
    }
    route(req, res);
  };
}

}  // namespace

void Router::add(Method method, const std::string& pattern, Access access, Bound handler) {
  auto route = guarded(sessions_, access, [handler = std::move(handler)](Call& call, httplib::Response& res) {
    send_outcome(res, handler(call));
  });
  if (method != Method::get) route = writing(std::move(route));
  switch (method) {
    case Method::get:
      http_.Get(pattern, std::move(route));
      break;
    case Method::post:
      http_.Post(pattern, std::move(route));
      break;
    case Method::put:
      http_.Put(pattern, std::move(route));
      break;
    case Method::del:
      http_.Delete(pattern, std::move(route));
      break;
  }
}

void Router::add_stream(const std::string& pattern, Access access, BoundStream handler) {
  http_.Get(pattern, guarded(sessions_, access, [handler = std::move(handler)](Call& call, httplib::Response& res) {
              auto opening = handler(call);
              if (!opening) return send_outcome(res, cv::fail(opening.error()));
              if (auto* refused = std::get_if<Reply>(&*opening)) return send_outcome(res, *refused);
              serve_event_stream(res, std::move(std::get<EventStream>(*opening)));
            }));
}

}  // namespace cv::service
