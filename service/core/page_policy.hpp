#pragma once
// The content security policy of a page of the app as the service serves it. The thin shell
// runs this copy with the same grants as the stored copy, so it is held to a policy no looser
// than the stored copy's: scripts from this origin only, no inline script but the page's own
// (admitted by hash), never inside a frame.
#include <string>
#include <string_view>

namespace cv::service {

// The Content-Security-Policy header value for the page whose text is html.
std::string served_page_policy(std::string_view html);

}  // namespace cv::service
