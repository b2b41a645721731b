#pragma once
// Routes with access levels over the HTTP library. The library has no hook between routing
// and the handler, so the router wraps each handler: it looks up the session of the request's
// cookie and refuses, in the error shape, a guest on a signed-in route (401) or a non-admin
// on an admin route (403) before the handler runs. Path parameters are regex groups.
#include <httplib.h>

#include <functional>
#include <optional>
#include <string>

#include "service/core/sessions.hpp"

namespace cv::service {

enum class Access { open, user, admin };

// One request as a handler sees it.
struct Call {
  const httplib::Request& req;
  httplib::Response& res;
  // The signed-in caller; always present on user and admin routes.
  std::optional<Caller> caller;

  const Caller& user() const { return *caller; }
  // The n-th group (from 1) of the route's pattern.
  std::string param(std::size_t n) const { return req.matches[n].str(); }
};

using Handler = std::function<void(Call&)>;

class Router {
 public:
  Router(httplib::Server& http, Sessions& sessions) : http_(http), sessions_(sessions) {}

  // The pattern must match the whole path; the first route registered that matches wins.
  void get(const std::string& pattern, Access access, Handler handler);
  void post(const std::string& pattern, Access access, Handler handler);
  void put(const std::string& pattern, Access access, Handler handler);
  void del(const std::string& pattern, Access access, Handler handler);

 private:
  httplib::Server::Handler guarded(Access access, Handler handler);

  httplib::Server& http_;
  Sessions& sessions_;
};

}  // namespace cv::service
