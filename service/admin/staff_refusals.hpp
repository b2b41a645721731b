/*
 * Builders that pair a refusal's code and text with a fixed HTTP status, so that callers such as
 * `change_role` name the kind of refusal instead of a number.
 */
#pragma once
// The staff service's refusals, by status.
#include <string>
#include <string_view>

#include "service/core/reply.hpp"

namespace cv::service::admin {

inline Refusal not_found(std::string_view code, std::string text) {
  return {404, std::string(code), std::move(text)};
}

inline Refusal conflict(std::string_view code, std::string text) {
  return {409, std::string(code), std::move(text)};
}

inline Refusal forbidden(std::string_view code, std::string text) {
  return {403, std::string(code), std::move(text)};
}

}  // namespace cv::service::admin
