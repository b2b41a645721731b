/*
 * Takes a request from its raw form to a finished answer, with each check able to end it early
 * with a refusal. The whole path runs inside a wrapper that turns exceptions into a 500 and fills
 * in refusals that have no body.
 */
#include "service/core/answering.hpp"

#include <cstdio>
#include <exception>

#include "service/core/capacity.hpp"
#include "service/core/compression_hooks.hpp"
#include "service/core/decoded_request.hpp"
#include "service/core/json_reply.hpp"

namespace cv::service {
namespace {

void log_failure(const HttpRequest& req, const char* what) {
  // Cuts the query off so that its values stay out of the log; with no '?', find gives npos and
  // the whole target is kept.
  std::string_view path = std::string_view(req.target).substr(0, req.target.find('?'));
  std::fprintf(stderr, "error in %s %.*s: %s\n", req.method.c_str(), static_cast<int>(path.size()), path.data(), what);
}

}  // namespace

HttpAnswer answer_safely(const HttpRequest& req, const std::function<HttpAnswer()>& answer) {
  try {
    HttpAnswer answered = answer();
    // A refusal that already has a body or a stream keeps it.
    if (answered.status >= 400 && answered.body.empty() && !answered.stream) {
      return json_answer(status_refusal(answered.status));
    }
    return answered;
  } catch (const std::exception& e) {
    log_failure(req, e.what());
  } catch (...) {
    log_failure(req, "unknown exception");
  }
  return json_answer(status_refusal(500));
}

HttpAnswer answer_request(const HttpRequest& req, const HostCheck& hosts, const Router& router) {
  return answer_safely(req, [&] {
    // Paths are matched by patterns whose cost grows with their length.
    if (req.target.size() > max_target_bytes) return json_answer(status_refusal(414));
    auto decoded = DecodedRequest::decode(req);
    if (!decoded) return json_answer(status_refusal(400));
    // A missing or repeated Host header is refused before the value is looked at.
    if (decoded->header_count("Host") != 1 || !hosts.allows(decoded->header("Host"))) {
      return json_answer(status_refusal(421));
    }
    HttpAnswer answer = router.route(*decoded);
    // Runs before the wrapper fills in an empty refusal, so that filled-in body leaves
    // uncompressed.
    compress_answer(answer, decoded->header_list("Accept-Encoding"));
    return answer;
  });
}

}  // namespace cv::service
