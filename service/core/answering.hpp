#pragma once
// Everything the service does with a request once the transport has read it: the target taken
// apart, the Host check, routing, compression, and the error shape for whatever went wrong.
#include <functional>

#include "service/core/exchange.hpp"
#include "service/core/host_check.hpp"
#include "service/core/router.hpp"

namespace cv::service {

// Never throws: an exception becomes the internal-error answer (logged), and a refusal that
// carries no body gets the error shape of its status.
HttpAnswer answer_safely(const HttpRequest& req, const std::function<HttpAnswer()>& answer);

// A request through the Host check and the router, its answer compressed as accepted.
HttpAnswer answer_request(const HttpRequest& req, const HostCheck& hosts, const Router& router);

}  // namespace cv::service
