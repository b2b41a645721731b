#pragma once
// Routes with access levels. Before a handler runs, the router looks up the session of the
// request's cookie and refuses, in the error shape, a guest on a signed-in route (401) or a
// non-admin on an admin route (403). A handler is `on_x(State&, Call&) -> result<Reply>`,
// bound here to its feature's state; the router sends what it answers, and a failure becomes
// the internal-error answer in this one place. Path parameters are regex groups.
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "service/core/call.hpp"
#include "service/core/event_stream.hpp"
#include "service/core/reply.hpp"
#include "service/core/sessions.hpp"
#include "src/common/result.hpp"

namespace httplib {
class Server;
}

namespace cv::service {

enum class Access { open, user, admin };

// A stream route answers a refusal or opens its stream.
using StreamOpening = std::variant<Reply, EventStream>;

class Router {
 public:
  using Bound = std::function<cv::result<Reply>(Call&)>;
  using BoundStream = std::function<cv::result<StreamOpening>(Call&)>;

  Router(httplib::Server& http, Sessions& sessions) : http_(http), sessions_(sessions) {}

  // The pattern must match the whole path; the first route registered that matches wins.
  template <class State, class Handler>
  void get(const std::string& pattern, Access access, std::shared_ptr<State> state, Handler handler) {
    add(Method::get, pattern, access, bind(std::move(state), handler));
  }
  template <class State, class Handler>
  void post(const std::string& pattern, Access access, std::shared_ptr<State> state, Handler handler) {
    add(Method::post, pattern, access, bind(std::move(state), handler));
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

 private:
  enum class Method { get, post, put, del };

  template <class State, class Handler>
  static Bound bind(std::shared_ptr<State> state, Handler handler) {
    return [state = std::move(state), handler](Call& call) -> cv::result<Reply> { return handler(*state, call); };
  }

  void add(Method method, const std::string& pattern, Access access, Bound handler);
  void add_stream(const std::string& pattern, Access access, BoundStream handler);

  httplib::Server& http_;
  Sessions& sessions_;
};

}  // namespace cv::service
