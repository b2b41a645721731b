#include "service/core/router.hpp"

#include "service/core/json_reply.hpp"

namespace cv::service {

httplib::Server::Handler Router::guarded(Access access, Handler handler) {
  return [this, access, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
    Call call{req, res, std::nullopt};
    if (auto token = session_token(req)) {
      auto found = sessions_.find(*token);
      if (!found) return send_internal_error(res, found.error());
      call.caller = std::move(*found);
    }
    if (access != Access::open && !call.caller) return send_status_error(res, 401);
    if (access == Access::admin && !call.caller->is_admin()) return send_status_error(res, 403);
    handler(call);
  };
}

void Router::get(const std::string& pattern, Access access, Handler handler) {
  http_.Get(pattern, guarded(access, std::move(handler)));
}

void Router::post(const std::string& pattern, Access access, Handler handler) {
  http_.Post(pattern, guarded(access, std::move(handler)));
}

void Router::put(const std::string& pattern, Access access, Handler handler) {
  http_.Put(pattern, guarded(access, std::move(handler)));
}

void Router::del(const std::string& pattern, Access access, Handler handler) {
  http_.Delete(pattern, guarded(access, std::move(handler)));
}

}  // namespace cv::service
