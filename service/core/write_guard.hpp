#pragma once
// Which requests may change state. A page of another site can post a form or a text/plain body
// to the service without asking first, and the browser adds the user's cookie; requiring a JSON
// body makes such a request one the browser must ask about, and a foreign Origin is refused
// outright. Clients that are not browsers send no Origin and are not affected.
#include <optional>
#include <string_view>

namespace cv::service {

// The page origin of the shell's stored pages.
constexpr std::string_view stored_page_origin = "app://localhost";

// The status to refuse a state-changing request with (415 or 403), or 0. `host` is the
// request's Host, already checked to name this service.
int write_refusal(std::string_view content_type, std::optional<std::string_view> origin, std::string_view host);

// The same for a request whose body is a file's raw bytes (403 or 0): it changes no state and
// may carry any content type, but another site still may not send it.
int upload_refusal(std::optional<std::string_view> origin, std::string_view host);

}  // namespace cv::service
