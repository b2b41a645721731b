#pragma once
// Signed-in sessions: a random token in an HttpOnly cookie, stored only as its digest. The
// `sessions` and `users` tables belong to the account feature's schema, which runs first.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "service/core/clock.hpp"
#include "service/core/database.hpp"

namespace cv::service {

inline bool is_admin_role(std::string_view role) {
  return role == "admin" || role == "owner";
}

// Who a live session belongs to, and which of their sessions it is.
struct Caller {
  std::int64_t user_id;
  std::string role;
  std::int64_t session_id = 0;

  bool is_admin() const { return is_admin_role(role); }
};

// Where a session was started from, as its owner sees it in the list of their devices.
struct SessionOrigin {
  std::string device;   // the browser's or the shell's User-Agent
  std::string address;  // the client's address
};

class Sessions {
 public:
  Sessions(Database& db, const Clock& clock) : db_(db), clock_(clock) {}

  // Starts a session for the user; answers the token the cookie carries.
  cv::result<std::string> start(std::int64_t user_id, const SessionOrigin& origin = {});
  // The session's owner, or nothing when the token is unknown or expired. Notes the session as
  // seen, at most once a minute.
  cv::result<std::optional<Caller>> find(std::string_view token);
  cv::status end(std::string_view token);
  // Ends every session of the user, inside the caller's transaction.
  static cv::status end_all(Connection& conn, std::int64_t user_id);

 private:
  Database& db_;
  const Clock& clock_;
};

// The session token of a Cookie header, if it carries one.
std::optional<std::string> session_token(std::string_view cookie_header);
// Set-Cookie values that hand the browser the session, and take it back.
std::string session_cookie(std::string_view token);
std::string cleared_session_cookie();

}  // namespace cv::service
