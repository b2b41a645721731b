#include "service/core/sessions.hpp"

#include "service/core/clock.hpp"
#include "service/core/secrets.hpp"

namespace cv::service {
namespace {

constexpr std::string_view cookie_name = "cv_session";
constexpr std::int64_t session_seconds = 30LL * 24 * 60 * 60;
constexpr std::int64_t session_ms = session_seconds * 1000;
// How stale "last seen" may get: a write per request would be a write per page load.
constexpr std::int64_t seen_step_ms = 60 * 1000;
// A User-Agent is kept only as long as a list row can show it.
constexpr std::size_t max_device_bytes = 200;

std::string device_text(std::string_view user_agent) {
  std::string device(user_agent.substr(0, max_device_bytes));
  // A cut inside a multi-byte character would leave a stray byte behind.
  while (!device.empty() && (static_cast<unsigned char>(device.back()) & 0xC0) == 0x80) device.pop_back();
  if (!device.empty() && (static_cast<unsigned char>(device.back()) & 0x80)) device.pop_back();
  return device;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string cookie(std::string_view value, std::int64_t max_age) {
  // Lax keeps the cookie off cross-site POSTs; HttpOnly keeps it away from page scripts.
  return std::string(cookie_name) + "=" + std::string(value) +
         "; Path=/; HttpOnly; SameSite=Lax; Max-Age=" + std::to_string(max_age);
}

}  // namespace

cv::result<std::string> Sessions::start(std::int64_t user_id, const SessionOrigin& origin) {
  std::string token = random_token();
  auto started = db_.with([&](Connection& conn) {
    std::int64_t now = clock_.now_ms();
    // Expired sessions of this user are dropped here, so the table never grows without end.
    if (auto pruned = conn.exec("DELETE FROM sessions WHERE user_id = ? AND expires_at <= ?", user_id, now); !pruned) {
      return pruned;
    }
    // The public id names the session in the owner's list and in paths; the token never leaves
    // the cookie.
    return conn.exec(
        "INSERT INTO sessions (user_id, token_hash, public_id, device, address, created_at, last_seen_at, expires_at)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        user_id, digest_hex(token), random_token(), device_text(origin.device), origin.address, now, now,
        now + session_ms);
  });
  if (!started) return cv::fail(started.error());
  return token;
}

cv::result<std::optional<Caller>> Sessions::find(std::string_view token) {
  using Row = std::tuple<std::int64_t, std::string, std::int64_t, std::int64_t>;
  const std::int64_t now = clock_.now_ms();
  auto found = db_.with([&](Connection& conn) -> cv::result<std::optional<Row>> {
    auto row = conn.row<Row>(
        "SELECT u.id, u.role, s.id, s.last_seen_at FROM sessions s JOIN users u ON u.id = s.user_id"
        " WHERE s.token_hash = ? AND s.expires_at > ?",
        digest_hex(token), now);
    if (!row || !*row || std::get<3>(**row) + seen_step_ms > now) return row;
    if (auto seen = conn.exec("UPDATE sessions SET last_seen_at = ? WHERE id = ?", now, std::get<2>(**row)); !seen) {
      return cv::fail(seen.error());
    }
    return row;
  });
  if (!found) return cv::fail(found.error());
  if (!*found) return std::optional<Caller>{};
  auto& [user_id, role, session_id, seen] = **found;
  return std::optional<Caller>{Caller{user_id, std::move(role), session_id}};
}

cv::status Sessions::end(std::string_view token) {
  return db_.with(
      [&](Connection& conn) { return conn.exec("DELETE FROM sessions WHERE token_hash = ?", digest_hex(token)); });
}

cv::status Sessions::end_all(Connection& conn, std::int64_t user_id) {
  return conn.exec("DELETE FROM sessions WHERE user_id = ?", user_id);
}

std::optional<std::string> session_token(std::string_view header) {
  while (!header.empty()) {
    auto end = header.find(';');
    std::string_view pair = trimmed(header.substr(0, end));
    header = end == std::string_view::npos ? std::string_view{} : header.substr(end + 1);
    auto equals = pair.find('=');
    if (equals == std::string_view::npos || pair.substr(0, equals) != cookie_name) continue;
    std::string_view value = pair.substr(equals + 1);
    if (!value.empty()) return std::string(value);
  }
  return std::nullopt;
}

std::string session_cookie(std::string_view token) {
  return cookie(token, session_seconds);
}

std::string cleared_session_cookie() {
  return cookie("", 0);
}

}  // namespace cv::service
