#pragma once
// One request as a handler sees it: the path's groups, the query, the headers, the body and
// who is calling. Handlers never see the transport's own types, so the transport can change
// without touching a feature.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/core/decoded_request.hpp"
#include "service/core/sessions.hpp"

namespace cv::service {

enum class Coding;

class Call {
 public:
  // groups[0] is the whole path, then the pattern's groups.
  Call(const DecodedRequest& req, std::vector<std::string> groups, std::optional<Caller> caller)
      : req_(req), groups_(std::move(groups)), caller_(std::move(caller)) {}

  // The signed-in caller; always present on user and admin routes.
  const std::optional<Caller>& caller() const { return caller_; }
  const Caller& user() const { return *caller_; }

  // The decoded path, and its n-th group (from 1) of the route's pattern.
  const std::string& path() const { return req_.path(); }
  std::string param(std::size_t n) const;
  // A query parameter, as sent (decoded).
  std::optional<std::string> query(std::string_view name) const { return req_.query(name); }
  std::string header(std::string_view name) const { return req_.header(name); }
  const std::string& body() const { return req_.body(); }
  std::string client_address() const { return req_.client_address(); }
  std::optional<std::string> session_token() const;
  // The coding this request accepts for a kept answer.
  Coding accepted_coding() const;

 private:
  const DecodedRequest& req_;
  std::vector<std::string> groups_;
  std::optional<Caller> caller_;
};

}  // namespace cv::service
