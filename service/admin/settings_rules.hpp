#pragma once
// The service's settings as staff write them: the mail channel and the address the warframe list
// may be synchronised from. Pure: no SQL, no HTTP.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "service/core/reply.hpp"

namespace cv::service::admin {

struct ServiceSettings {
  std::string smtp_host;
  std::int64_t smtp_port = 465;
  std::string smtp_user;
  std::string smtp_pass;  // never answered nor logged
  std::string smtp_from;
  std::string warframe_sync_url;
};

// The only hosts the warframe list may come from: an address typed in the console must never
// make the service fetch whatever it names.
bool is_allowed_sync_host(std::string_view host);
// The host of an http or https address ("" when it is neither or names no host), lower case.
std::string sync_host_of(std::string_view url);

// Lengths, a port of 1 to 65535, no control characters, and a sync address that is empty or
// http(s) to an allowed host.
Verdict check_settings(const ServiceSettings& settings);

// What is stored after a write: an empty password keeps the stored one.
ServiceSettings merged_settings(const ServiceSettings& stored, ServiceSettings written);

}  // namespace cv::service::admin
