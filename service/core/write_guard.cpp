/*
 * Judges a request by its content type, Origin and Host alone, and answers a status or 0.
 */
#include "service/core/write_guard.hpp"

#include "service/core/decoded_request.hpp"
#include "service/core/request.hpp"

namespace cv::service {
namespace {

bool declares_json(std::string_view content_type) {
  // Parameters after the semicolon are ignored, so "application/json; charset=utf-8" passes.
  return same_text_any_case(trim(content_type.substr(0, content_type.find(';'))), "application/json");
}

bool own_origin(std::string_view origin, std::string_view host) {
  constexpr std::string_view scheme = "http://";
  if (origin == stored_page_origin) return true;
  // The length is compared first, which keeps both substr calls in range and rules out anything
  // trailing the host.
  return origin.size() == scheme.size() + host.size() && same_text_any_case(origin.substr(0, scheme.size()), scheme) &&
         same_text_any_case(origin.substr(scheme.size()), host);
}

}  // namespace

int write_refusal(std::string_view content_type, std::optional<std::string_view> origin, std::string_view host) {
  // Origin comes first: a foreign page sending a form gets 403, not 415.
  if (int status = upload_refusal(origin, host)) return status;
  if (!declares_json(content_type)) return 415;
  return 0;
}

int upload_refusal(std::optional<std::string_view> origin, std::string_view host) {
  return origin && !own_origin(*origin, host) ? 403 : 0;
}

}  // namespace cv::service
