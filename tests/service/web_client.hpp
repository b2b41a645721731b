#pragma once
// A client of the running service that keeps its session cookie as a browser would, and
// reads the codes the service mailed from its outbox.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <tuple>

#include "running_app.hpp"

namespace cv::service::testing {

class WebClient {
 public:
  // `from` is the loopback address the requests come from, for tests of per-client rules.
  explicit WebClient(RunningApp& app, std::string from = {}) : app_(app), from_(std::move(from)) {}

  httplib::Result get(const std::string& path) { return keep(client().Get(path, headers())); }
  httplib::Result post(const std::string& path, const nlohmann::json& body) { return send("POST", path, body); }
  httplib::Result put(const std::string& path, const nlohmann::json& body) { return send("PUT", path, body); }
  httplib::Result del(const std::string& path) { return send_text("DELETE", path, "{}"); }
  httplib::Result del(const std::string& path, const nlohmann::json& body) { return send("DELETE", path, body); }
  // A body sent as it is, for bodies that are not valid JSON.
  httplib::Result post_raw(const std::string& path, const std::string& body) { return send_text("POST", path, body); }
  httplib::Result put_raw(const std::string& path, const std::string& body) { return send_text("PUT", path, body); }

  const std::optional<std::string>& session() const { return session_; }
  // Replaces the cookie, as another browser holding that token would.
  void use_session(std::optional<std::string> token) { session_ = std::move(token); }

 private:
  httplib::Result send(const std::string& method, const std::string& path, const nlohmann::json& body) {
    return send_text(method, path, body.dump());
  }

  httplib::Result send_text(const std::string& method, const std::string& path, const std::string& text) {
    auto cli = client();
    if (method == "PUT") return keep(cli.Put(path, headers(), text, "application/json"));
    if (method == "DELETE") return keep(cli.Delete(path, headers(), text, "application/json"));
    return keep(cli.Post(path, headers(), text, "application/json"));
  }

  httplib::Client client() const {
    auto cli = app_.client();
    if (!from_.empty()) cli.set_interface(from_);
    return cli;
  }

  httplib::Headers headers() const {
    httplib::Headers out{{"X-Requested-With", "fetch"}};
    if (session_) out.emplace("Cookie", "cv_session=" + *session_);
    return out;
  }

  httplib::Result keep(httplib::Result res) {
    if (!res) return res;
    std::smatch found;
    std::string cookie = res->get_header_value("Set-Cookie");
    if (std::regex_search(cookie, found, std::regex("^cv_session=([^;]*);"))) {
      session_ = found[1].str().empty() ? std::nullopt : std::optional<std::string>(found[1].str());
    }
    return res;
  }

  RunningApp& app_;
  std::string from_;
  std::optional<std::string> session_;
};

// The newest code mailed to the address, or empty when none was.
inline std::string mailed_code(RunningApp& app, const std::string& email) {
  auto body = app.database().with([&](Connection& conn) {
    return conn.value<std::string>("SELECT body FROM outbox WHERE recipient = ? ORDER BY id DESC LIMIT 1", email);
  });
  EXPECT_TRUE(body) << body.error();
  std::smatch code;
  if (!body || !*body || !std::regex_search(**body, code, std::regex("\\d{6}"))) return {};
  return code.str();
}

inline std::int64_t mail_count(RunningApp& app, const std::string& email) {
  auto count = app.database().with([&](Connection& conn) {
    return conn.value<std::int64_t>("SELECT count(*) FROM outbox WHERE recipient = ?", email);
  });
  return count && *count ? **count : -1;
}

// Registers, reads the mailed code and verifies: a client signed in as a new user.
inline WebClient signed_up(RunningApp& app, const std::string& username, const std::string& email,
                           const std::string& password) {
  WebClient client(app);
  auto registered =
      client.post("/api/auth/register", {{"email", email}, {"password", password}, {"username", username}});
  EXPECT_TRUE(registered && registered->status == 200) << (registered ? registered->body : "no answer");
  auto verified = client.post("/api/auth/verify", {{"email", email}, {"code", mailed_code(app, email)}});
  EXPECT_TRUE(verified && verified->status == 200) << (verified ? verified->body : "no answer");
  return client;
}

inline nlohmann::json body_of(const httplib::Result& res) {
  return res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
}

// The error code of a refusal, or "" for an answer without one.
inline std::string code_of(const httplib::Result& res) {
  nlohmann::json body = body_of(res);
  return body.is_object() && body.contains("code") ? body["code"].get<std::string>() : "";
}

}  // namespace cv::service::testing
