#include "service/core/server.hpp"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <chrono>
#include <cstdio>
#include <exception>
#include <nlohmann/json.hpp>

#include "service/core/capacity.hpp"
#include "service/core/compression_hooks.hpp"
#include "service/core/json_reply.hpp"
#include "service/core/worker_pool.hpp"

namespace cv::service {
namespace {

constexpr std::size_t keep_alive_requests = 1000;
// The library reads a whole body into memory before any handler runs, so this bounds what one
// request can make the service hold. A route for larger uploads will read its body as a stream
// under a limit of its own.
constexpr std::size_t max_body_bytes = 1024 * 1024;

using Clock = std::chrono::steady_clock;

// Requests run start to finish on one worker thread, so the start time can live there.
thread_local Clock::time_point request_started{};

std::string_view path_of(const std::string& target) {
  // The query may carry tokens; the log keeps only the path.
  return std::string_view(target).substr(0, target.find('?'));
}

void log_request(const httplib::Request& req, const httplib::Response& res) {
  double ms = request_started == Clock::time_point{}
                  ? 0.0
                  : std::chrono::duration<double, std::milli>(Clock::now() - request_started).count();
  request_started = {};
  auto path = path_of(req.target);
  std::fprintf(stderr, "%s %.*s %d %.1fms\n", req.method.c_str(), static_cast<int>(path.size()), path.data(),
               res.status, ms);
}

void answer_exception(const httplib::Request& req, httplib::Response& res, std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error in %s %s: %s\n", req.method.c_str(), req.path.c_str(), e.what());
    send_reply(res, status_refusal(500));
  } catch (...) {
    std::fprintf(stderr, "error in %s %s: unknown exception\n", req.method.c_str(), req.path.c_str());
    send_reply(res, status_refusal(500));
  }
}

// Checks that need only the request head. Answers the status to refuse with, or 0.
int refusal_for_head(const httplib::Request& req, const HostCheck& hosts) {
  if (req.get_header_value_count("Host") != 1 || !hosts.allows(req.get_header_value("Host"))) return 421;
  // The library bounds a body by its declared length only, so a body sent in chunks could
  // grow without end; pages and the shell always declare the length.
  if (req.has_header("Transfer-Encoding")) return 411;
  return 0;
}

// A request that declares no length has no body, but the library would read one until the
// client closes the connection; declaring the empty body stops that. The request is the
// library's own non-const object, handed to this hook as const only.
void declare_empty_body(const httplib::Request& req) {
  if (!req.has_header("Content-Length")) const_cast<httplib::Request&>(req).set_header("Content-Length", "0");
}

// The library's own options add SO_REUSEPORT, with which a second service on the same address
// starts as well and the kernel splits the connections between the two, so sessions land at
// random. Only SO_REUSEADDR: a restart may take the port over from connections still closing.
void listener_options(socket_t sock) {
  int yes = 1;
  setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

// The library reports a failed bind without its cause; binding once more here finds it.
std::string bind_problem(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (int failed = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); failed != 0) {
    return gai_strerror(failed);
  }
  std::string problem = "unknown cause";
  int sock = ::socket(found->ai_family, found->ai_socktype, found->ai_protocol);
  if (sock < 0) {
    problem = std::strerror(errno);
  } else {
    listener_options(sock);
    if (::bind(sock, found->ai_addr, found->ai_addrlen) != 0) {
      problem = errno == EADDRINUSE ? "address in use" : std::strerror(errno);
    }
    ::close(sock);
  }
  freeaddrinfo(found);
  return problem;
}

}  // namespace

Server::Server() {
  http_.set_socket_options(listener_options);
  http_.new_task_queue = [] { return new WorkerPool(max_worker_threads); };
  http_.set_keep_alive_max_count(keep_alive_requests);
  // Small answers would otherwise wait out delayed ACKs (about 40 ms each on Linux).
  http_.set_tcp_nodelay(true);
  http_.set_payload_max_length(max_body_bytes);
  // Runs before the body is read, so a refused request costs no memory.
  http_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    request_started = Clock::now();
    hold_accept_encoding(req);
    if (int status = refusal_for_head(req, hosts_)) {
      send_reply(res, status_refusal(status));
      return httplib::Server::HandlerResponse::Handled;
    }
    declare_empty_body(req);
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // Failures that no handler answered (unknown route, unreadable request) still get the JSON shape.
  http_.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    send_reply(res, status_refusal(res.status));
    return httplib::Server::HandlerResponse::Handled;
  }));
  http_.set_exception_handler(answer_exception);
  // Runs after the library has framed the body and before anything is sent.
  http_.set_post_routing_handler(compress_answer);
  http_.set_logger(log_request);
}

void Server::Listener::widen_backlog() {
  ::listen(svr_sock_, SOMAXCONN);
}

cv::result<int> Server::bind(const std::string& host, int port) {
  int bound = port == 0 ? http_.bind_to_any_port(host) : (http_.bind_to_port(host, port) ? port : -1);
  if (bound <= 0)
    return cv::fail("cannot listen on " + host + ":" + std::to_string(port) + ": " + bind_problem(host, port));
  hosts_ = HostCheck(host, bound);
  http_.widen_backlog();
  return bound;
}

bool Server::run() {
  return http_.listen_after_bind();
}

void Server::stop() {
  http_.stop();
}

}  // namespace cv::service
