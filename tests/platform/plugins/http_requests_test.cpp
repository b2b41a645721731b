/*
 * Runs the HTTP client against small loopback servers and follows a request through its whole
 * life: create checks the address and gives an id, send yields the head, and read_body hands out
 * chunks until an empty one. The id is forgotten once the body has ended or the request has failed
 * or been cancelled, which open_count shows. The fixture turns the callback calls into plain
 * return values by waiting for each answer. Raw sockets stand in where a test needs a server that
 * stays silent or controls when each part of its answer is written.
 */
#include "src/platform/plugins/http_requests.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "src/platform/commands/acl.hpp"
#include "src/platform/plugins/http_redirect.hpp"
#include "tests/platform/main_loop.hpp"
#include "tests/platform/scratch.hpp"

namespace {

using cv::HttpHead;
using cv::HttpRequests;
using cv::HttpRequestSpec;
using cv::result;
using Bytes = std::vector<std::uint8_t>;

// A loopback server on a free port, stopped when the test ends.
class LoopbackServer {
 public:
  explicit LoopbackServer(const std::function<void(httplib::Server&)>& routes) {
    // Routes go in before the thread starts, so the first request already finds them.
    routes(server_);
    // One request per connection: an idle kept-alive connection would hold stop() for
    // the whole keep-alive time.
    server_.set_keep_alive_max_count(1);
    // Binding happens here and not in the thread, so the port is known before url() can be called.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only works on a running server, and a stopped-too-early one would never end.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    // stop() makes the listening call return; joining first would wait forever.
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Covers each path on this server's port but no other port, which lets a scope tell two loopback
  // servers apart.
  std::string pattern() const { return url("/*"); }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

// A listening socket that is never accepted from: a connection to it may open, but no
// answer can ever come, and any connection made is seen.
class SilentListener {
 public:
  // Non-blocking, so that was_contacted() can ask for a connection and return at once when there
  // is none.
  SilentListener() : fd_(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(fd_, 4), 0);
    socklen_t length = sizeof address;
    // The port was left at zero for the kernel to choose, so the real one has to be read back.
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~SilentListener() { close(fd_); }
  int fd() const { return fd_; }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Whether anyone has connected so far (the kernel completes connections before accept).
  bool was_contacted() const {
    // Takes the connection off the queue, so a second call reports only a further one.
    const int client = accept(fd_, nullptr, nullptr);
    if (client < 0) return false;
    close(client);
    return true;
  }

 private:
  int fd_;
  int port_ = 0;
};

// Answers one connection with `parts`, written once the request's head is in, each in one go,
// a pause apart.
class ScriptedServer {
 public:
  explicit ScriptedServer(std::vector<std::string> parts) : parts_(std::move(parts)) {
    // Started in the constructor body, when the listener and the parts are already built; the
    // thread uses both.
    thread_ = std::thread([this] {
      pollfd waiting{listener_.fd(), POLLIN, 0};
      // The listener is non-blocking, so accept4 would fail at once without this wait. It has no
      // time limit: a test must connect once, or the destructor's join does not return.
      poll(&waiting, 1, -1);
      const int client = accept4(listener_.fd(), nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) return;
      std::string request;
      char buffer[1024];
      // Reads up to the blank line that ends the head, which may come in several pieces. A request
      // body is not waited for.
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t count = recv(client, buffer, sizeof buffer, 0);
        if (count <= 0) break;
        request.append(buffer, static_cast<std::size_t>(count));
      }
      for (std::size_t i = 0; i < parts_.size(); ++i) {
        // The pause lets the client handle one part before the next arrives. Without it the parts
        // could merge and the late-body cases would test nothing.
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(write(client, parts_[i].data(), parts_[i].size()), static_cast<ssize_t>(parts_[i].size()));
      }
      close(client);
    });
  }
  ~ScriptedServer() { thread_.join(); }
  std::string url(const std::string& path) const { return listener_.url(path); }

 private:
  SilentListener listener_;
  std::vector<std::string> parts_;
  std::thread thread_;
};

// Admits what the HTTP plug-in's scope would admit with only `allowed` in its allow list.
cv::HttpAdmission scope_of(const std::string& allowed) {
  auto tables = std::make_shared<cv::PermissionTables>();
  tables->command_scopes[1] = cv::Scope{{allowed}, {}};
  // The lambda shares ownership of the tables, so the check may be kept after this function
  // returns. The 1 must match the key filled in above.
  return [tables](const std::string& url) { return cv::check_http_scope(*tables, 1, url); };
}

HttpRequestSpec get(const std::string& url) {
  return {url, "GET", {}, std::nullopt, std::nullopt};
}

// More than one chunk, in a pattern that shows a lost or repeated part.
const std::string& large_body() {
  static const std::string body = [] {
    std::string text;
    // Counts up as "0,1,2," and so on until the text reaches one and a half chunks, so it needs at
    // least two reads.
    for (int i = 0; text.size() < 3 * cv::http_chunk_limit / 2; ++i) text += std::to_string(i) + ",";
    return text;
  }();
  return body;
}

const cv::HttpAdmission admit_all = [](const std::string&) { return cv::ok(); };

class HttpRequestsTest : public ::testing::Test {
 protected:
  HttpRequestsTest()
      : server_([this](httplib::Server& s) { routes(s); }), client_(dir_.path() / "data" / "cookies.sqlite") {}
  // Lets a /slow handler still running finish now; stopping the server would otherwise wait up to
  // five seconds for it.
  ~HttpRequestsTest() override { release_ = true; }

  void routes(httplib::Server& s) {
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.status = 201;
      res.set_header("x-reply", req.get_header_value("x-probe"));
      // 0xE9 is an accented e in Latin-1 and not valid UTF-8 by itself.
      res.set_header("x-latin", "caf\xe9");
      res.set_content(req.method + " " + req.get_header_value("content-type") + " " + req.body, "text/plain");
    });
    s.Get("/stream", [](const httplib::Request&, httplib::Response& res) {
      // No length is stated, so the client can't know the size ahead. Three events of 9 bytes go
      // out about 150 ms apart.
      res.set_chunked_content_provider("text/event-stream", [](size_t offset, httplib::DataSink& sink) {
        for (int i = 0; i < 3; ++i) {
          const std::string event = "data: " + std::to_string(i) + "\n\n";
          sink.write(event.data(), event.size());
          std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        sink.done();
        return true;
      });
    });
    s.Get("/large", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(large_body(), "application/octet-stream");
    });
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      for (int i = 0; i < 500 && !release_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      res.set_content("late", "text/plain");
    });
    s.Get("/login", [](const httplib::Request&, httplib::Response& res) {
      // Max-Age makes the cookie a lasting one; a session cookie would not be expected to outlive
      // the client.
      res.set_header("Set-Cookie", "sid=abc; Max-Age=3600; Path=/; HttpOnly");
      res.set_header("Set-Cookie2", "old=1");
      res.set_content("ok", "text/plain");
    });
    s.Get("/whoami", [](const httplib::Request& req, httplib::Response& res) {
      // Echoes the cookies the client sent, empty when there were none; this is how tests see into
      // the jar.
      res.set_content(req.get_header_value("Cookie"), "text/plain");
    });
    s.Get("/hop-in", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/login"); });
    // Reads the target when the request comes in, so a test can set it after the server has
    // started but before it sends.
    s.Get("/hop-out", [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(hop_target_); });
    s.Get("/loop", [this](const httplib::Request&, httplib::Response& res) {
      ++loops_;
      res.set_redirect("/loop");
    });
    const auto redirect = [](const httplib::Request& req, httplib::Response& res) {
      // The status comes from the path: /redirect/307 answers with 307.
      res.set_redirect("/landed", std::stoi(req.matches[1]));
    };
    s.Post(R"(/redirect/(\d+))", redirect);
    s.Put(R"(/redirect/(\d+))", redirect);
    const auto landed = [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.method + " [" + req.get_header_value("content-type") + "] " + req.body, "text/plain");
    };
    s.Get("/landed", landed);
    s.Post("/landed", landed);
    s.Put("/landed", landed);
  }

  uint64_t create(const HttpRequestSpec& spec, cv::HttpAdmission admit = admit_all) {
    auto rid = client_.create(spec, std::move(admit));
    EXPECT_TRUE(rid.ok()) << rid.error();
    // A refused request is reported as a failure and gives 0, so the test goes on to its own
    // checks.
    return rid.ok() ? *rid : 0;
  }

  result<HttpHead> send(uint64_t rid, HttpRequests& client, bool with_body = false) {
    // Waits for the callback and returns its answer, so a test reads from top to bottom.
    return *cv_test::await_answer<result<HttpHead>>([&](auto done) { client.send(rid, with_body, done); });
  }
  result<HttpHead> send(uint64_t rid, bool with_body = false) { return send(rid, client_, with_body); }

  result<Bytes> read(uint64_t rid, HttpRequests& client) {
    return *cv_test::await_answer<result<Bytes>>([&](auto done) { client.read_body(rid, done); });
  }

  // The body's chunks up to its end.
  std::vector<std::string> chunks(uint64_t rid, HttpRequests& client) {
    std::vector<std::string> parts;
    for (;;) {
      auto chunk = read(rid, client);
      if (!chunk) {
        ADD_FAILURE() << chunk.error();
        return parts;
      }
      // An empty chunk means the end of the body, not a pause in it. Reaching it also closes the
      // request, so tests find open_count at zero after body().
      if (chunk->empty()) return parts;
      parts.emplace_back(chunk->begin(), chunk->end());
    }
  }
  std::string body(uint64_t rid, HttpRequests& client) {
    std::string all;
    for (const auto& part : chunks(rid, client)) all += part;
    return all;
  }
  std::string body(uint64_t rid) { return body(rid, client_); }

  // Atomic because server threads read it while the test's thread sets it.
  std::atomic<bool> release_{false};
  std::atomic<int> loops_{0};
  std::string hop_target_;
  cv_test::TempDir dir_;
  LoopbackServer server_;
  HttpRequests client_;
};

std::string header(const HttpHead& head, const std::string& name) {
  for (const auto& [n, v] : head.headers) {
    // Header names are compared without regard to case. The text returned for a missing header
    // can't be mistaken for an empty value.
    if (g_ascii_strcasecmp(n.c_str(), name.c_str()) == 0) return v;
  }
  return "(absent)";
}

TEST_F(HttpRequestsTest, StatusHeadersAndBodyRoundTrip) {
  const auto rid = create(
      {server_.url("/echo"), "POST", {{"x-probe", "42"}, {"content-type", "text/plain"}}, "hello", std::nullopt});
  const auto head = send(rid);
  ASSERT_TRUE(head.ok()) << head.error();
  EXPECT_EQ(head->status, 201);
  EXPECT_EQ(head->status_text, "Created");
  EXPECT_EQ(head->url, server_.url("/echo"));
  EXPECT_EQ(header(*head, "x-reply"), "42");
  // Bytes that are not UTF-8 must not stop the answer from being encoded as JSON.
  EXPECT_TRUE(g_utf8_validate(header(*head, "x-latin").c_str(), -1, nullptr));
  EXPECT_EQ(body(rid), "POST text/plain hello");
  EXPECT_EQ(client_.open_count(), 0u);
}

TEST_F(HttpRequestsTest, ABodyAskedForWithTheHeadIsSeenOnceWhetherWholeOrNot) {
  const std::pair<const char*, std::string> cases[] = {
      {"/login", "ok"},
      {"/stream", "data: 0\n\ndata: 1\n\ndata: 2\n\n"},
      {"/large", large_body()},
  };
  for (const auto& [path, expected] : cases) {
    const auto rid = create(get(server_.url(path)));
    const auto head = send(rid, true);
    ASSERT_TRUE(head.ok()) << path << ": " << head.error();
    // Both outcomes are allowed here, since timing decides whether a short body is in by the time
    // the head is answered.
    if (head->body) {
      // Nothing is left to read, nor to cancel.
      EXPECT_EQ(std::string(head->body->begin(), head->body->end()), expected) << path;
      EXPECT_EQ(client_.open_count(), 0u) << path;
      EXPECT_EQ(read(rid, client_).error(), "no open request " + std::to_string(rid));
    } else {
      // What was read ahead comes first, nothing twice.
      EXPECT_EQ(body(rid), expected) << path;
    }
  }
  // Longer than one chunk can never come whole.
  const auto large = create(get(server_.url("/large")));
  const auto head = send(large, true);
  ASSERT_TRUE(head.ok()) << head.error();
  EXPECT_FALSE(head->body.has_value());
  EXPECT_EQ(body(large), large_body());
}

TEST_F(HttpRequestsTest, ASmallBodyComesWithItsHeadWhenItHasArrivedOrItsLengthSaysItFits) {
  const std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
  const std::string chunked = head + "Transfer-Encoding: chunked\r\n\r\n";
  // With a stated length of 5 the head waits for the body, though "wh" and "ole" come 200 and 400
  // ms later. The 70000 bytes are meant to exceed one chunk, so they are left to be read. In the
  // last case 5 is the size of the only piece and 0 ends the body; with no length known, the head
  // must not wait.
  const struct {
    const char* name;
    std::vector<std::string> parts;
    std::string body;
    bool whole_with_head;
  } cases[] = {
      {"all in one write", {head + "Content-Length: 5\r\n\r\nwhole"}, "whole", true},
      {"stated length, body late", {head + "Content-Length: 5\r\n\r\n", "wh", "ole"}, "whole", true},
      {"stated length over one chunk",
       {head + "Content-Length: 70000\r\n\r\n", std::string(70000, 'w')},
       std::string(70000, 'w'),
       false},
      // A stream's head must not wait for data that may be long in coming.
      {"unknown length, body late", {chunked, "5\r\nwhole\r\n0\r\n\r\n"}, "whole", false},
  };
  for (const auto& c : cases) {
    // A new server for each case, because it answers a single connection.
    ScriptedServer server(c.parts);
    const auto rid = create(get(server.url("/")));
    const auto answer = send(rid, true);
    ASSERT_TRUE(answer.ok()) << c.name << ": " << answer.error();
    EXPECT_EQ(answer->body.has_value(), c.whole_with_head) << c.name;
    // Reads on only if the head came without the body; otherwise the id is already gone.
    EXPECT_EQ(answer->body ? std::string(answer->body->begin(), answer->body->end()) : body(rid), c.body) << c.name;
    EXPECT_EQ(client_.open_count(), 0u) << c.name;
  }
}

TEST_F(HttpRequestsTest, StreamedBodyArrivesChunkByChunk) {
  const auto rid = create(get(server_.url("/stream")));
  ASSERT_TRUE(send(rid).ok());
  const auto parts = chunks(rid, client_);
  // Two and not three, since events that arrive close together may be read as one chunk.
  EXPECT_GE(parts.size(), 2u);
  std::string all;
  for (const auto& part : parts) all += part;
  EXPECT_EQ(all, "data: 0\n\ndata: 1\n\ndata: 2\n\n");
}

TEST_F(HttpRequestsTest, ConnectTimeoutStopsCountingOnceHeadersArrive) {
  // The headers come at once (a generous second is allowed even on a loaded machine); the
  // body is read only after the time allowed for the headers has long passed.
  auto spec = get(server_.url("/stream"));
  spec.connect_timeout = std::chrono::milliseconds(1000);
  const auto rid = create(spec);
  ASSERT_TRUE(send(rid).ok());
  // Half a second longer than the limit, so a timer still running would fire here and fail the
  // read below.
  cv_test::spin_for(1500);
  EXPECT_EQ(body(rid), "data: 0\n\ndata: 1\n\ndata: 2\n\n");
}

TEST_F(HttpRequestsTest, CookiesReachTheJarButNeverThePage) {
  const auto rid = create(get(server_.url("/login")));
  const auto head = send(rid);
  ASSERT_TRUE(head.ok()) << head.error();
  // The page must not see the cookie, yet the /whoami request below must send it.
  EXPECT_EQ(header(*head, "set-cookie"), "(absent)");
  EXPECT_EQ(header(*head, "set-cookie2"), "(absent)");
  EXPECT_EQ(body(rid), "ok");
  const auto who = create(get(server_.url("/whoami")));
  ASSERT_TRUE(send(who).ok());
  EXPECT_EQ(body(who), "sid=abc");
}

TEST_F(HttpRequestsTest, CookiesOutliveTheClient) {
  const auto jar = dir_.path() / "jar" / "cookies.sqlite";
  const auto fetch_body = [&](HttpRequests& client, const std::string& path) {
    const auto rid = *client.create(get(server_.url(path)), admit_all);
    EXPECT_TRUE(send(rid, client).ok());
    return body(rid, client);
  };
  {
    HttpRequests first(jar);
    // Shows that the jar starts empty, so the cookie seen later can only come from /login.
    EXPECT_EQ(fetch_body(first, "/whoami"), "");
    EXPECT_EQ(fetch_body(first, "/login"), "ok");
    EXPECT_EQ(fetch_body(first, "/whoami"), "sid=abc");
  }
  // The first client is gone by now, so the cookie has to come from the file.
  HttpRequests second(jar);
  EXPECT_EQ(fetch_body(second, "/whoami"), "sid=abc");
  // Cookies can hold logins, so only the owner may read or write the file.
  EXPECT_EQ(std::filesystem::status(jar).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(HttpRequestsTest, RedirectsAreFollowedWithTheMethodAndBodyOfFetch) {
  // "GET [] " is a landing with no content type and no body: both were dropped along with the
  // method. Where the method stays, the type and the bytes must arrive unchanged.
  const std::tuple<const char*, int, const char*> cases[] = {
      {"POST", 303, "GET [] "},
      {"POST", 302, "GET [] "},
      {"POST", 307, "POST [application/octet-stream] bytes"},
      {"PUT", 308, "PUT [application/octet-stream] bytes"},
      {"PUT", 301, "PUT [application/octet-stream] bytes"},
  };
  for (const auto& [method, status, landed] : cases) {
    const auto rid = create({server_.url("/redirect/" + std::to_string(status)),
                             method,
                             {{"content-type", "application/octet-stream"}},
                             "bytes",
                             std::nullopt},
                            scope_of(server_.pattern()));
    const auto head = send(rid);
    ASSERT_TRUE(head.ok()) << head.error();
    // The head names the address that answered in the end, not the one first asked for.
    EXPECT_EQ(head->url, server_.url("/landed")) << method << " " << status;
    EXPECT_EQ(body(rid), landed) << method << " " << status;
  }
}

TEST_F(HttpRequestsTest, ARedirectLoopEndsAtTheHopLimit) {
  const auto head = send(create(get(server_.url("/loop"))));
  ASSERT_FALSE(head.ok());
  EXPECT_EQ(head.error(), "too many redirects");
  // The first request plus one for each allowed hop reach the server; the redirect after those is
  // refused without being followed.
  EXPECT_EQ(loops_.load(), cv::http_redirect_limit + 1);
  EXPECT_EQ(client_.open_count(), 0u);
}

TEST_F(HttpRequestsTest, CancelFailsThePendingStepAndForgetsTheRequest) {
  const auto pending_send = create(get(server_.url("/slow")));
  const auto sent = cv_test::await_answer<result<HttpHead>>([&](auto done) {
    client_.send(pending_send, false, done);
    // Cancelled before the answer can come. The waiting callback must still be called, with an
    // error, or the page's promise would stay open.
    client_.cancel(pending_send);
  });
  ASSERT_TRUE(sent);
  EXPECT_FALSE(sent->ok());

  const auto streaming = create(get(server_.url("/stream")));
  ASSERT_TRUE(send(streaming).ok());
  const auto read = cv_test::await_answer<result<Bytes>>([&](auto done) {
    client_.read_body(streaming, done);
    client_.cancel(streaming);
  });
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->ok());

  EXPECT_EQ(client_.open_count(), 0u);
  // A cancelled id acts like an unknown one.
  EXPECT_EQ(send(streaming).error(), "no open request " + std::to_string(streaming));
}

TEST_F(HttpRequestsTest, ConnectTimeoutAgainstAServerThatNeverAnswers) {
  const SilentListener listener;
  auto spec = get(listener.url("/"));
  spec.connect_timeout = std::chrono::milliseconds(200);
  const auto started = g_get_monotonic_time();
  const auto head = send(create(spec));
  ASSERT_FALSE(head.ok());
  EXPECT_EQ(head.error(), "request timed out");
  // Times are in microseconds. Three seconds leave ample room above the 200 ms limit on a busy
  // machine, yet would catch a limit that was ignored.
  EXPECT_LT(g_get_monotonic_time() - started, 3 * G_TIME_SPAN_SECOND);
  EXPECT_EQ(client_.open_count(), 0u);
}

TEST_F(HttpRequestsTest, AddressesOutsideTheScopeAreNeverContacted) {
  const SilentListener outside;
  const auto in_scope = scope_of(server_.pattern());

  // An address outside the scope is refused at create, so no id is given and nothing needs
  // closing.
  const auto refused = client_.create(get(outside.url("/landing")), in_scope);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "url not allowed on the configured scope: " + outside.url("/landing"));
  EXPECT_EQ(client_.open_count(), 0u);

  // Not even a connection: the redirect's target is checked before any is made.
  hop_target_ = outside.url("/landing");
  const auto hop = send(create(get(server_.url("/hop-out")), in_scope));
  ASSERT_FALSE(hop.ok());
  EXPECT_EQ(hop.error(), "url not allowed on the configured scope: " + outside.url("/landing"));
  EXPECT_FALSE(outside.was_contacted());
  EXPECT_EQ(client_.open_count(), 0u);

  // A relative target resolves to the same server and passes the same check, so the scope stops
  // only hops that leave it.
  const auto rid = create(get(server_.url("/hop-in")), in_scope);
  const auto followed = send(rid);
  ASSERT_TRUE(followed.ok()) << followed.error();
  EXPECT_EQ(followed->url, server_.url("/login"));
  EXPECT_EQ(body(rid), "ok");
}

}  // namespace
