// Feeds arbitrary requests through the whole service in process: target parsing, the Host
// check, the write guard, the router, the body reader and every feature's handlers, over an
// in-memory database holding two friends, a room and the administrator.
//
// An input is text: a first line "<caller> <seconds> <METHOD> <target>", where the caller
// is '-' (nobody), 'A' or 'B' (the two players) or 'D' (the administrator) and the clock
// moves that many seconds first; then header lines, an empty line and the body. In the
// target and the body, $A and $B stand for the players' ids, $N and $M for their names, $R
// for A's room code and $F for their friendship id. A Host naming the service and a JSON
// content type are added unless the input sends its own.
//
// Invariants: nothing crashes or leaks; no request answers 500 (every fault a caller can
// cause is a 4xx); every JSON answer parses, and every refusal names its code.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <string_view>
#include <unistd.h>

#include "service/account/feature.hpp"
#include "service/app.hpp"
#include "service/core/sessions.hpp"

namespace {

using cv::service::App;
using cv::service::HttpAnswer;
using cv::service::HttpRequest;
using nlohmann::json;

constexpr const char* admin_password = "Adm1n-pass";
// The world is built again this often, so that what inputs pile up (rows, limits) stays bounded.
constexpr int inputs_per_world = 20000;

[[noreturn]] void fail(const std::string& why, const HttpRequest& request, const HttpAnswer& answer) {
  std::fprintf(stderr, "%s\n%s %s\n%s\n-> %d %s\n", why.c_str(), request.method.c_str(), request.target.c_str(),
               request.body.c_str(), answer.status, answer.body.c_str());
  std::abort();
}

std::string header(const cv::service::HeaderList& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
  }
  return {};
}

struct Actor {
  std::int64_t id = 0;
  std::string name;
  std::string token;
};

// The service, its players and their shared things, built through the service's own API.
class World {
 public:
  World() {
    char folder[] = "/tmp/request-path-fuzz-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    password_file_ = std::filesystem::path(folder) / "admin-password";
    std::ofstream(password_file_) << admin_password;

    cv::service::Options opts;
    opts.db_path = ":memory:";
    opts.web_dir = "/nonexistent";
    opts.port = 0;
    opts.admin_password_file = password_file_;
    auto created = App::create(opts);
    if (!created) std::abort();
    app_ = std::move(*created);
    auto port = app_->bind();
    if (!port) std::abort();
    host_ = "127.0.0.1:" + std::to_string(*port);

    a_ = player("fuzzer", "fuzzer@example.com");
    b_ = player("buddy", "buddy@example.com");
    admin_ = signed_in(std::string(cv::service::account::seeded_admin_email), admin_password);
    json asked = json::parse(must(a_, "POST", "/api/friends/request", json{{"username", b_.name}}.dump()).body);
    friendship_ = asked["friendshipId"].get<std::string>();
    must(b_, "POST", "/api/friends/" + friendship_ + "/accept", "{}");
    must(b_, "POST", "/api/friends/" + friendship_ + "/messages", R"({"body":"hello"})");
    json room =
        json::parse(must(a_, "POST", "/api/team/rooms",
                         R"({"name":"模糊房间","kind":"starchart","era":"古纪","isPublic":true,"lockJoin":false})")
                        .body);
    room_ = room["room"]["code"].get<std::string>();
  }
  ~World() {
    app_->stop();
    std::filesystem::remove_all(password_file_.parent_path());
  }

  void run(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    HttpRequest request;
    request.client_address = "127.0.0.1";
    const Actor* caller = read_request(text, request);
    if (!caller) return;
    bool has_host = false, has_type = false;
    for (const auto& [name, value] : request.headers) {
      has_host |= strcasecmp(name.c_str(), "host") == 0;
      has_type |= strcasecmp(name.c_str(), "content-type") == 0;
    }
    if (!has_host) request.headers.emplace_back("Host", host_);
    if (!has_type) request.headers.emplace_back("Content-Type", "application/json");
    if (!caller->token.empty()) request.headers.emplace_back("Cookie", "cv_session=" + caller->token);
    check(request, answer(request));
    keep_signed_in(a_);
    keep_signed_in(b_);
    keep_signed_in(admin_);
  }

 private:
  // Parses the input's head into the request; answers who sends it, or nothing for an input
  // without a first line.
  const Actor* read_request(const std::string& text, HttpRequest& request) {
    std::size_t head_end = text.find("\n\n");
    std::string head = text.substr(0, head_end);
    request.body = head_end == std::string::npos ? "" : substituted(text.substr(head_end + 2));
    std::size_t line_end = head.find('\n');
    std::string first = head.substr(0, line_end);
    if (first.size() < 2) return nullptr;
    const Actor* caller = first[0] == 'A' ? &a_ : first[0] == 'B' ? &b_ : first[0] == 'D' ? &admin_ : &nobody_;
    char* rest = nullptr;
    long seconds = std::strtol(first.c_str() + 1, &rest, 10);
    if (seconds > 0) app_->clock().advance(std::chrono::seconds(std::min(seconds, 86400L * 40)));
    std::string_view line(rest);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    std::size_t space = line.find(' ');
    request.method = std::string(line.substr(0, space));
    request.target = space == std::string_view::npos ? "" : substituted(std::string(line.substr(space + 1)));
    while (line_end != std::string::npos) {
      std::size_t next = head.find('\n', line_end + 1);
      std::string entry =
          head.substr(line_end + 1, next == std::string::npos ? std::string::npos : next - line_end - 1);
      std::size_t colon = entry.find(':');
      if (colon != std::string::npos) {
        std::size_t value = entry.find_first_not_of(' ', colon + 1);
        request.headers.emplace_back(entry.substr(0, colon), value == std::string::npos ? "" : entry.substr(value));
      }
      line_end = next;
    }
    return caller;
  }

  std::string substituted(std::string text) const {
    const std::pair<const char*, std::string> names[] = {{"$A", std::to_string(a_.id)},
                                                         {"$B", std::to_string(b_.id)},
                                                         {"$N", a_.name},
                                                         {"$M", b_.name},
                                                         {"$R", room_},
                                                         {"$F", friendship_}};
    for (const auto& [mark, value] : names) {
      for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
        text.replace(at, 2, value);
      }
    }
    return text;
  }

  HttpAnswer answer(const HttpRequest& request) {
    HttpAnswer answer = app_->answer(request);
    if (answer.stream) {
      // A stream the transport would serve: its opening frames are written, then it ends.
      for (const auto& frame : answer.stream->opening) (void)cv::service::frame_text(frame);
      answer.stream->subscription->leave();
      if (answer.stream->on_end) answer.stream->on_end();
    }
    return answer;
  }

  static void check(const HttpRequest& request, const HttpAnswer& answer) {
    if (answer.status < 200 || answer.status > 599) fail("status out of range", request, answer);
    if (answer.status == 500) fail("internal error", request, answer);
    if (answer.stream || !header(answer.headers, "Content-Encoding").empty()) return;
    if (header(answer.headers, "Content-Type").rfind("application/json", 0) != 0) return;
    json body = json::parse(answer.body, nullptr, false);
    if (body.is_discarded()) fail("unreadable JSON answer", request, answer);
    if (answer.status >= 400 && !(body.is_object() && body.contains("code") && body["code"].is_string())) {
      fail("a refusal without its code", request, answer);
    }
  }

  // An input may sign a player out or end their sessions; the next one starts signed in again.
  void keep_signed_in(Actor& actor) {
    cv::service::Sessions sessions(app_->database(), app_->clock());
    auto found = sessions.find(actor.token);
    if (found && *found && (*found)->user_id == actor.id) return;
    auto started = sessions.start(actor.id);
    if (started) actor.token = *started;
  }

  Actor player(const std::string& name, const std::string& email) {
    std::string password = "password1";
    must(nobody_, "POST", "/api/auth/register",
         json{{"email", email}, {"password", password}, {"username", name}}.dump());
    auto mail = app_->database().with([&](cv::service::Connection& conn) {
      return conn.value<std::string>("SELECT body FROM outbox WHERE recipient = ? ORDER BY id DESC LIMIT 1", email);
    });
    std::smatch code;
    if (!mail || !*mail || !std::regex_search(**mail, code, std::regex("\\d{6}"))) std::abort();
    must(nobody_, "POST", "/api/auth/verify", json{{"email", email}, {"code", code.str()}}.dump());
    Actor actor = signed_in(email, password);
    actor.name = name;
    return actor;
  }

  Actor signed_in(const std::string& email, const std::string& password) {
    HttpAnswer res = must(nobody_, "POST", "/api/auth/login", json{{"email", email}, {"password", password}}.dump());
    std::smatch token;
    std::string cookie = header(res.headers, "Set-Cookie");
    if (!std::regex_search(cookie, token, std::regex("^cv_session=([^;]+);"))) std::abort();
    json user = json::parse(res.body)["user"];
    return {std::stoll(user["id"].get<std::string>()), user["username"].get<std::string>(), token[1].str()};
  }

  HttpAnswer must(const Actor& caller, const std::string& method, const std::string& target, std::string body) {
    HttpRequest request{
        method, target, {{"Host", host_}, {"Content-Type", "application/json"}}, std::move(body), "127.0.0.1"};
    if (!caller.token.empty()) request.headers.emplace_back("Cookie", "cv_session=" + caller.token);
    HttpAnswer res = answer(request);
    if (res.status != 200) fail("building the world failed", request, res);
    return res;
  }

  std::filesystem::path password_file_;
  std::unique_ptr<App> app_;
  std::string host_;
  Actor nobody_, a_, b_, admin_;
  std::string friendship_, room_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::unique_ptr<World> world;
  static int inputs = 0;
  if (!world || ++inputs % inputs_per_world == 0) {
    world.reset();
    world = std::make_unique<World>();
  }
  world->run(data, size);
  return 0;
}
