#include "service/core/server.hpp"

#include <microhttpd.h>
#include <netdb.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "service/core/answering.hpp"
#include "service/core/capacity.hpp"
#include "service/core/decoded_request.hpp"
#include "service/core/json_reply.hpp"
#include "service/core/served_stream.hpp"
#include "service/core/stream_watch.hpp"
#include "service/core/worker_pool.hpp"

namespace cv::service {
namespace {

using Clock = std::chrono::steady_clock;

// What one connection may hold: a head up to the bound and the library's bookkeeping beside
// it, so that a head just over the bound still reaches the check that answers it in the
// error shape. Only the pages a connection touches cost memory.
constexpr std::size_t connection_memory_bytes = max_head_bytes + 32 * 1024;
// A body over the limit is still read, and dropped, up to this size, so that a client that
// sends it whole before it reads gets its 413 rather than a broken connection; a larger one is
// refused at once and its connection closed.
constexpr std::size_t max_drained_body_bytes = 64 * 1024 * 1024;
// Enough of a path to tell which route it was for.
constexpr std::size_t logged_path_bytes = 256;
// How much of a stream the library asks for at once.
constexpr std::size_t stream_block_bytes = 16 * 1024;

enum class Stage { head, body, answering };

// One request on its connection, from its request line to the end of its answer.
struct Exchange {
  HttpRequest request;
  Clock::time_point started = Clock::now();
  Stage stage = Stage::head;
  // The body is over the limit: it is read and dropped, and the answer is 413.
  bool oversized = false;
  HttpAnswer answer;
  std::shared_ptr<ServedStream> stream;
};

std::string client_address(MHD_Connection* connection) {
  const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (!info || !info->client_addr) return {};
  char host[NI_MAXHOST];
  const sockaddr* addr = info->client_addr;
  socklen_t size = addr->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
  if (getnameinfo(addr, size, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0) return {};
  return host;
}

MHD_Result add_header(void* cls, MHD_ValueKind, const char* name, const char* value) {
  static_cast<HeaderList*>(cls)->emplace_back(name, value ? value : "");
  return MHD_YES;
}

std::size_t head_size(const HttpRequest& request) {
  std::size_t size = request.method.size() + request.target.size() + 12;
  for (const auto& [name, value] : request.headers) size += name.size() + value.size() + 4;
  return size;
}

std::uint64_t declared_length(const HttpRequest& request) {
  for (const auto& [name, value] : request.headers) {
    if (same_text_any_case(name, "Content-Length")) return std::strtoull(value.c_str(), nullptr, 10);
  }
  return 0;
}

// Checks that need only the head. Answers the status to refuse with at once, or 0.
int head_refusal(const HttpRequest& request) {
  if (head_size(request) > max_head_bytes) return 431;
  // A body sent in chunks has no length to bound before it is read; pages and the shell
  // always declare the length.
  for (const auto& [name, value] : request.headers) {
    if (same_text_any_case(name, "Transfer-Encoding")) return 411;
  }
  if (declared_length(request) > max_drained_body_bytes) return 413;
  return 0;
}

void log_answer(const Exchange& exchange, int status) {
  const HttpRequest& request = exchange.request;
  // The query may carry tokens; the log keeps only the path, and of a long one its start.
  std::string_view path = std::string_view(request.target).substr(0, request.target.find('?'));
  path = path.substr(0, logged_path_bytes);
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - exchange.started).count();
  std::fprintf(stderr, "%s %.*s %d %.1fms\n", request.method.c_str(), static_cast<int>(path.size()), path.data(),
               status, ms);
}

}  // namespace

class Server::Transport {
 public:
  Transport(const Answerer& answer, const BodyLimit& body_limit, int listen_fd)
      : answer_(answer), body_limit_(body_limit) {
    daemon_ =
        MHD_start_daemon(MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME, 0, nullptr, nullptr, &on_request,
                         this, MHD_OPTION_LISTEN_SOCKET, listen_fd, MHD_OPTION_THREAD_POOL_SIZE, polling_threads,
                         MHD_OPTION_CONNECTION_LIMIT, max_connections, MHD_OPTION_PER_IP_CONNECTION_LIMIT,
                         max_connections_per_address, MHD_OPTION_CONNECTION_TIMEOUT, connection_idle_seconds,
                         MHD_OPTION_CONNECTION_MEMORY_LIMIT, connection_memory_bytes, MHD_OPTION_URI_LOG_CALLBACK,
                         &on_request_line, this, MHD_OPTION_NOTIFY_COMPLETED, &on_completed, this, MHD_OPTION_END);
    if (!daemon_) ::close(listen_fd);
  }

  // Requests already handed to workers are answered and every stream ends before the
  // library stops: it must find no connection parked. New requests meanwhile get 503. (The
  // library's own way to stop accepting first races its polling threads and aborts.)
  ~Transport() {
    if (!daemon_) return;
    stopping_ = true;
    workers_.shutdown();
    watch_.stop();
    watch_.wake_all();
    MHD_stop_daemon(daemon_);
  }

  bool started() const { return daemon_ != nullptr; }

 private:
  struct StreamHandle {
    Transport& transport;
    std::shared_ptr<ServedStream> stream;
    std::uint64_t key = 0;
  };

  static void* on_request_line(void*, const char* uri, MHD_Connection*) {
    auto* exchange = new Exchange;
    exchange->request.target = uri;
    return exchange;
  }

  static void on_completed(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
    delete static_cast<Exchange*>(*context);
    *context = nullptr;
  }

  static MHD_Result on_request(void* cls, MHD_Connection* connection, const char*, const char* method, const char*,
                               const char* upload, std::size_t* upload_size, void** context) {
    auto& transport = *static_cast<Transport*>(cls);
    auto* exchange = static_cast<Exchange*>(*context);
    if (!exchange) return MHD_NO;
    switch (exchange->stage) {
      case Stage::head:
        return transport.read_head(connection, *exchange, method);
      case Stage::body:
        if (*upload_size == 0) {
          if (exchange->oversized) return transport.refuse(connection, *exchange, 413);
          return transport.hand_to_worker(connection, *exchange);
        }
        if (!exchange->oversized) exchange->request.body.append(upload, *upload_size);
        *upload_size = 0;
        return MHD_YES;
      case Stage::answering:
        return transport.send(connection, *exchange);
    }
    return MHD_NO;
  }

  MHD_Result read_head(MHD_Connection* connection, Exchange& exchange, const char* method) {
    HttpRequest& request = exchange.request;
    request.method = method;
    MHD_get_connection_values(connection, MHD_HEADER_KIND, &add_header, &request.headers);
    request.client_address = client_address(connection);
    if (int status = head_refusal(request)) return refuse(connection, exchange, status);
    exchange.oversized = declared_length(request) > (body_limit_ ? body_limit_(request) : max_body_bytes);
    exchange.stage = Stage::body;
    return MHD_YES;
  }

  // The request is read: it runs on a worker while its connection is parked, and the
  // worker unparks it with the answer.
  MHD_Result hand_to_worker(MHD_Connection* connection, Exchange& exchange) {
    if (stopping_) return refuse(connection, exchange, 503);
    exchange.stage = Stage::answering;
    MHD_suspend_connection(connection);
    bool queued = workers_.submit([this, connection, &exchange] {
      exchange.answer = answer_safely(exchange.request, [&] { return answer_(exchange.request); });
      if (exchange.answer.stream) {
        exchange.stream = ServedStream::open(std::move(*exchange.answer.stream), connection, stopping_);
        exchange.answer.stream.reset();
      }
      MHD_resume_connection(connection);
    });
    if (!queued) {
      exchange.answer = json_answer(status_refusal(503));
      MHD_resume_connection(connection);
    }
    return MHD_YES;
  }

  MHD_Result refuse(MHD_Connection* connection, Exchange& exchange, int status) {
    exchange.answer = json_answer(status_refusal(status));
    exchange.stream.reset();
    return send(connection, exchange);
  }

  MHD_Result send(MHD_Connection* connection, Exchange& exchange) {
    if (exchange.stream && stopping_) return refuse(connection, exchange, 503);
    const HttpAnswer& answer = exchange.answer;
    MHD_Response* response = nullptr;
    if (exchange.stream) {
      auto* handle = new StreamHandle{*this, std::move(exchange.stream)};
      response =
          MHD_create_response_from_callback(MHD_SIZE_UNKNOWN, stream_block_bytes, &read_stream, handle, &free_stream);
      const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
      if (info) handle->key = watch_.watch(handle->stream, info->connect_fd);
    } else {
      response = MHD_create_response_from_buffer(answer.body.size(), const_cast<char*>(answer.body.data()),
                                                 MHD_RESPMEM_MUST_COPY);
    }
    if (!response) return MHD_NO;
    for (const auto& [name, value] : answer.headers) {
      // The library frames the body itself.
      if (!same_text_any_case(name, "Content-Length")) MHD_add_response_header(response, name.c_str(), value.c_str());
    }
    MHD_Result queued = MHD_queue_response(connection, answer.status, response);
    MHD_destroy_response(response);
    log_answer(exchange, answer.status);
    return queued;
  }

  static ssize_t read_stream(void* cls, std::uint64_t, char* out, std::size_t room) {
    return static_cast<StreamHandle*>(cls)->stream->read(out, room);
  }

  // Runs before the library closes the connection's socket.
  static void free_stream(void* cls) {
    auto* handle = static_cast<StreamHandle*>(cls);
    if (handle->key) handle->transport.watch_.forget(handle->key);
    handle->stream->close();
    delete handle;
  }

  const Answerer& answer_;
  const BodyLimit& body_limit_;
  std::atomic<bool> stopping_ = false;
  WorkerPool workers_{request_workers};
  StreamWatch watch_;
  MHD_Daemon* daemon_ = nullptr;
};

Server::Server(Answerer answer, BodyLimit body_limit)
    : answer_(std::move(answer)), body_limit_(std::move(body_limit)) {}

Server::~Server() = default;

cv::result<int> Server::bind(const std::string& host, int port) {
  auto listening = listen_on(host, port);
  if (!listening) return cv::fail(listening.error());
  listener_ = std::move(*listening);
  return listener_.port();
}

bool Server::run() {
  {
    std::lock_guard lock(mutex_);
    if (stop_asked_) return true;
  }
  if (listener_.fd() < 0) return false;
  Transport transport(answer_, body_limit_, listener_.release());
  if (!transport.started()) return false;
  running_ = true;
  std::unique_lock lock(mutex_);
  stop_cv_.wait(lock, [this] { return stop_asked_; });
  running_ = false;
  return true;
}

void Server::stop() {
  {
    std::lock_guard lock(mutex_);
    stop_asked_ = true;
  }
  stop_cv_.notify_all();
}

}  // namespace cv::service
