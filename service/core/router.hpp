#pragma once
// Routes with access levels. Before a handler runs, the router looks up the session of the
// request's cookie and refuses, in the error shape, a guest on a signed-in route (401) or a
// caller without the role or the console permission a staff route asks for (403); a state-changing route first passes
// the write guard. A handler is `on_x(State&, Call&) -> result<Reply>`, bound here to its feature's state; the router
// answers what it returns, and a failure becomes the internal-error answer in this one place. Path parameters are regex
// groups over the decoded path; the first route registered that matches wins, and a path no route matches goes to the
// fallback (the web app's files).
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "service/core/call.hpp"
#include "service/core/event_stream.hpp"
#include "service/core/exchange.hpp"
#include "service/core/reply.hpp"
#include "service/core/sessions.hpp"
#include "src/common/result.hpp"

namespace cv::service {

// Who may call a route: anyone, a signed-in user, an administrator, or staff holding one
// permission of the administration console (administrators hold them all).
class Access {
 public:
  static const Access open;
  static const Access user;
  static const Access admin;
  static constexpr Access staff(std::string_view permission) { return Access(Level::staff, permission); }

  // The status that refuses this caller (401 or 403), or 0 when the caller is admitted.
  int refusal(const std::optional<Caller>& caller) const;

 private:
  enum class Level { open, user, admin, staff };
  constexpr explicit Access(Level level, std::string_view permission = {}) : level_(level), permission_(permission) {}

  Level level_;
  std::string_view permission_;  // a literal, for a staff route
};

inline constexpr Access Access::open{Level::open};
inline constexpr Access Access::user{Level::user};
inline constexpr Access Access::admin{Level::admin};

// A stream route answers a refusal or opens its stream.
using StreamOpening = std::variant<Reply, EventStream>;

class Router {
 public:
  using Bound = std::function<cv::result<Reply>(Call&)>;
  using BoundStream = std::function<cv::result<StreamOpening>(Call&)>;
  // A GET served without a session: health and the web app's files.
  using Plain = std::function<HttpAnswer(const Call&)>;

  explicit Router(Sessions& sessions) : sessions_(sessions) {}

  // The pattern must match the whole path.
  template <class State, class Handler>
  void get(const std::string& pattern, Access access, std::shared_ptr<State> state, Handler handler) {
    add(Method::get, pattern, access, bind(std::move(state), handler));
  }
  template <class State, class Handler>
  void post(const std::string& pattern, Access access, std::shared_ptr<State> state, Handler handler) {
    add(Method::post, pattern, access, bind(std::move(state), handler));
  }
  // A POST whose body is a file's raw bytes (an image), of any content type and at most
  // `max_body` bytes; another site still may not send it.
  template <class State, class Handler>
  void post_bytes(const std::string& pattern, std::size_t max_body, Access access, std::shared_ptr<State> state,
                  Handler handler) {
    add_upload(pattern, max_body, access, bind(std::move(state), handler));
  }
  // A POST with a JSON body that may be larger than the service's usual limit, up to `max_body`
  // bytes (a form with an attached picture).
  template <class State, class Handler>
  void post_large(const std::string& pattern, std::size_t max_body, Access access, std::shared_ptr<State> state,
                  Handler handler) {
    add(Method::post, pattern, access, bind(std::move(state), handler));
    body_limits_.emplace_back(std::regex(pattern), max_body);
  }
  template <class State, class Handler>
  void put(const std::string& pattern, Access access, std::shared_ptr<State> state, Handler handler) {
    add(Method::put, pattern, access, bind(std::move(state), handler));
  }
  template <class State, class Handler>
  void del(const std::string& pattern, Access access, std::shared_ptr<State> state, Handler handler) {
    add(Method::del, pattern, access, bind(std::move(state), handler));
  }
  // A GET that stays open as an event stream.
  template <class State, class Handler>
  void stream(const std::string& pattern, Access access, std::shared_ptr<State> state, Handler handler) {
    add_stream(pattern, access, [state = std::move(state), handler](Call& call) { return handler(*state, call); });
  }
  void plain_get(const std::string& pattern, Plain handler);
  // Answers every GET that no route matched.
  void fallback(Plain handler) { fallback_ = std::move(handler); }

  // The answer of the first route that matches; 404 in the error shape when none does.
  HttpAnswer route(const DecodedRequest& req) const;
  // The largest body a request for the target (as sent, before decoding) may carry: its upload
  // route's own limit for a POST, else the service's.
  std::size_t body_limit(std::string_view method, std::string_view target) const;

 private:
  enum class Method { get, post, put, del };
  using Handler = std::function<HttpAnswer(const DecodedRequest&, std::vector<std::string>)>;

  struct Route {
    Method method;
    std::regex pattern;
    Handler handler;
  };

  template <class State, class Handler>
  static Bound bind(std::shared_ptr<State> state, Handler handler) {
    return [state = std::move(state), handler](Call& call) -> cv::result<Reply> { return handler(*state, call); };
  }

  void add(Method method, const std::string& pattern, Access access, Bound handler);
  void add_upload(const std::string& pattern, std::size_t max_body, Access access, Bound handler);
  void add_stream(const std::string& pattern, Access access, BoundStream handler);

  Sessions& sessions_;
  std::vector<Route> routes_;
  std::vector<std::pair<std::regex, std::size_t>> body_limits_;
  Plain fallback_;
};

}  // namespace cv::service
