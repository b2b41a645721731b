#pragma once
// The console's report queue: list, a report's conversation, and deciding a report.
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/core/services.hpp"

namespace cv::service::admin {

cv::result<Reply> on_reports(Services& services, Call& call);
cv::result<Reply> on_report_thread(Services& services, Call& call);
cv::result<Reply> on_review_report(Services& services, Call& call);

}  // namespace cv::service::admin
