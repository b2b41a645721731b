#pragma once
// One request as a handler sees it: the path's groups, the query, the headers, the body and
// who is calling. Handlers never see the transport's own types, so the transport can change
// without touching a feature.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "service/core/sessions.hpp"

namespace httplib {
struct Request;
}

namespace cv::service {

enum class Coding;

class Call {
 public:
  Call(const httplib::Request& req, std::optional<Caller> caller) : req_(req), caller_(std::move(caller)) {}

  // The signed-in caller; always present on user and admin routes.
  const std::optional<Caller>& caller() const { return caller_; }
  const Caller& user() const { return *caller_; }

  // The n-th group (from 1) of the route's pattern.
  std::string param(std::size_t n) const;
  // A query parameter, as sent (decoded).
  std::optional<std::string> query(std::string_view name) const;
  std::string header(std::string_view name) const;
  const std::string& body() const;
  std::string client_address() const;
  std::optional<std::string> session_token() const;
  // The coding this request accepts for a kept answer.
  Coding accepted_coding() const;

 private:
  const httplib::Request& req_;
  std::optional<Caller> caller_;
};

}  // namespace cv::service
