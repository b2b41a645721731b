#include "src/platform/plugins/http_requests.hpp"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <libsoup/soup.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "src/platform/handles.hpp"
#include "src/platform/plugins/http_redirect.hpp"

namespace cv {
namespace {

std::string valid_utf8(const char* text) {
  return text ? take_string(g_utf8_make_valid(text, -1)) : std::string();
}

std::string uri_text(SoupMessage* message) {
  return take_string(g_uri_to_string(soup_message_get_uri(message)));
}

error_text unknown(std::uint64_t rid) {
  return fail("no open request " + std::to_string(rid));
}

// libsoup is told not to follow redirects: the client follows them itself, after checking
// each address, so no connection is ever made outside the scope.
result<gobject_ptr<SoupMessage>> message_for(const HttpRequestSpec& spec) {
  gobject_ptr<SoupMessage> message(soup_message_new(spec.method.c_str(), spec.url.c_str()));
  if (!message) return fail("invalid url: " + spec.url);
  soup_message_add_flags(message.get(), SOUP_MESSAGE_NO_REDIRECT);
  auto* headers = soup_message_get_request_headers(message.get());
  for (const auto& [name, value] : spec.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
  if (spec.body) {
    gbytes_ptr bytes(g_bytes_new(spec.body->data(), spec.body->size()));
    soup_message_set_request_body_from_bytes(message.get(), nullptr, bytes.get());
  }
  return message;
}

// The address a redirect answer leads to, resolved against the message's own; none when
// the answer is not a redirect to follow.
std::optional<std::string> redirect_target(SoupMessage* message) {
  if (!is_redirect_status(static_cast<int>(soup_message_get_status(message)))) return std::nullopt;
  const char* location = soup_message_headers_get_one(soup_message_get_response_headers(message), "Location");
  if (!location) return std::nullopt;
  const guri_ptr target(g_uri_parse_relative(soup_message_get_uri(message), location,
                                             static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), nullptr));
  // An address that does not parse goes on as it came, for the scope check to refuse.
  if (!target) return std::string(location);
  return take_string(g_uri_to_string(target.get()));
}

// The jar has stored the cookies; a page never sees them, HttpOnly ones above all.
bool hidden_from_pages(const char* name) {
  return g_ascii_strcasecmp(name, "Set-Cookie") == 0 || g_ascii_strcasecmp(name, "Set-Cookie2") == 0;
}

}  // namespace

struct HttpRequests::Request {
  Request(std::uint64_t rid, HttpRequestSpec first, gobject_ptr<SoupMessage> msg, HttpAdmission check)
      : id(rid),
        spec(std::move(first)),
        message(std::move(msg)),
        cancellable(g_cancellable_new()),
        admit(std::move(check)) {}
  ~Request() { stop_timer(); }

  void start_timer() {
    if (!spec.connect_timeout) return;
    timer = g_timeout_add(
        static_cast<guint>(spec.connect_timeout->count()),
        +[](gpointer data) -> gboolean {
          auto* self = static_cast<Request*>(data);
          self->timer = 0;
          self->failure = "request timed out";
          g_cancellable_cancel(self->cancellable.get());
          return G_SOURCE_REMOVE;
        },
        this);
  }
  void stop_timer() {
    if (timer) g_source_remove(timer);
    timer = 0;
  }
  // The text a failed operation reports: our own reason for cancelling, else GLib's.
  std::string failure_text(const GError* error) const { return failure ? *failure : error->message; }

  // Moves on to the address a redirect leads to, once it passes the check.
  status redirect(int status, std::string next_url) {
    if (++hops > http_redirect_limit) return fail("too many redirects");
    if (auto admitted = admit(next_url); !admitted) return admitted;
    spec = redirected_request(spec, status, std::move(next_url));
    auto next = message_for(spec);
    if (!next) return fail(next.error());
    message = std::move(*next);
    body.reset();
    return ok();
  }

  std::uint64_t id;
  HttpRequestSpec spec;  // the request as it goes to its current address
  gobject_ptr<SoupMessage> message;
  gobject_ptr<GCancellable> cancellable;
  gobject_ptr<GInputStream> body;
  HttpAdmission admit;
  std::optional<std::string> failure;
  // Read ahead with the head: bytes not yet handed out, or why reading failed.
  std::vector<std::uint8_t> ahead;
  std::optional<std::string> ahead_failure;
  bool with_body = false;
  // A read into `ahead` is pending for the head: the body is not the page's to read yet.
  bool awaiting_body = false;
  bool sent = false;
  int hops = 0;
  guint timer = 0;
};

struct HttpRequests::State {
  gobject_ptr<SoupSession> session;
  std::map<std::uint64_t, std::shared_ptr<Request>> requests;
  std::uint64_t next_id = 1;

  Request* find(std::uint64_t rid) {
    const auto it = requests.find(rid);
    return it == requests.end() ? nullptr : it->second.get();
  }
};

namespace {

// One pending asynchronous step: keeps its request alive and finds the table again only
// if the client still exists when the step ends.
template <class Answer>
struct Step {
  std::shared_ptr<HttpRequests::Request> request;
  std::weak_ptr<HttpRequests::State> state;
  std::function<void(Answer)> done;

  void forget() const {
    if (auto owner = state.lock()) owner->requests.erase(request->id);
  }
  void fail_with(std::string why) const {
    forget();
    done(fail(std::move(why)));
  }
};

using Request = HttpRequests::Request;
using SendStep = Step<result<HttpHead>>;

HttpHead head_of(SoupMessage* message) {
  HttpHead head{static_cast<int>(soup_message_get_status(message)),
                valid_utf8(soup_message_get_reason_phrase(message)),
                uri_text(message),
                {},
                std::nullopt};
  soup_message_headers_foreach(
      soup_message_get_response_headers(message),
      [](const char* name, const char* value, gpointer headers) {
        if (hidden_from_pages(name)) return;
        static_cast<HttpHeaders*>(headers)->emplace_back(valid_utf8(name), valid_utf8(value));
      },
      &head.headers);
  return head;
}

// What has arrived of the body, read into `ahead` without waiting for more.
enum class Arrived { whole, part, failed };

Arrived read_arrived(Request& request) {
  auto* stream = G_POLLABLE_INPUT_STREAM(request.body.get());
  if (!G_IS_POLLABLE_INPUT_STREAM(request.body.get()) || !g_pollable_input_stream_can_poll(stream))
    return Arrived::part;
  auto& bytes = request.ahead;
  std::size_t filled = bytes.size();
  bytes.resize(http_chunk_limit);
  Arrived arrived = Arrived::part;
  while (filled < bytes.size()) {
    GError* raw = nullptr;
    const gssize count = g_pollable_input_stream_read_nonblocking(stream, bytes.data() + filled, bytes.size() - filled,
                                                                  request.cancellable.get(), &raw);
    gerror_ptr error(raw);
    if (count > 0) {
      filled += static_cast<std::size_t>(count);
      continue;
    }
    if (count == 0) {
      arrived = Arrived::whole;
    } else if (!g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK)) {
      request.ahead_failure = request.failure_text(error.get());
      arrived = Arrived::failed;
    }
    break;
  }
  bytes.resize(filled);
  return arrived;
}

// A body of known length that fits in the head is worth waiting for: the page would read it
// at once anyway, and reads cost it a round trip each.
bool fits_in_head(SoupMessage* message) {
  auto* headers = soup_message_get_response_headers(message);
  return soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH &&
         soup_message_headers_get_content_length(headers) <= static_cast<goffset>(http_chunk_limit);
}

// A head waiting for its body to arrive whole.
struct HeadStep {
  std::unique_ptr<SendStep> step;
  HttpHead head;
  std::size_t filled = 0;  // bytes of `ahead` in use while a read into the rest is pending
};

// The body is all there: it goes with the head, and nothing is left to read or cancel.
void answer_whole(std::unique_ptr<HeadStep> waiting) {
  waiting->head.body = std::exchange(waiting->step->request->ahead, {});
  waiting->step->forget();
  waiting->step->done(std::move(waiting->head));
}

// Answers the head with the whole body once it is there, or, for a body that is long, of
// unknown length or failing, with the head alone, keeping what was read for read_body.
void answer_head(std::unique_ptr<HeadStep> waiting) {
  Request& request = *waiting->step->request;
  const Arrived arrived = read_arrived(request);
  if (arrived == Arrived::whole) return answer_whole(std::move(waiting));
  if (arrived == Arrived::failed || request.ahead.size() >= http_chunk_limit || !fits_in_head(request.message.get()))
    return waiting->step->done(std::move(waiting->head));
  // More is due: one read waits for it, then whatever else has come is taken as before.
  const std::size_t filled = waiting->filled = request.ahead.size();
  request.ahead.resize(http_chunk_limit);
  request.awaiting_body = true;
  g_input_stream_read_async(
      request.body.get(), request.ahead.data() + filled, http_chunk_limit - filled, G_PRIORITY_DEFAULT,
      request.cancellable.get(),
      [](GObject* stream, GAsyncResult* outcome, gpointer data) {
        std::unique_ptr<HeadStep> waiting(static_cast<HeadStep*>(data));
        Request& request = *waiting->step->request;
        GError* raw = nullptr;
        const gssize count = g_input_stream_read_finish(G_INPUT_STREAM(stream), outcome, &raw);
        gerror_ptr error(raw);
        request.awaiting_body = false;
        request.ahead.resize(waiting->filled + static_cast<std::size_t>(std::max<gssize>(count, 0)));
        // A cancel fails the send; any other failure is the body's, for its first read.
        if (error && g_cancellable_is_cancelled(request.cancellable.get()))
          return waiting->step->fail_with(request.failure_text(error.get()));
        if (error) request.ahead_failure = request.failure_text(error.get());
        if (count == 0) return answer_whole(std::move(waiting));
        if (error) return waiting->step->done(std::move(waiting->head));
        answer_head(std::move(waiting));
      },
      waiting.release());
}

// Sends the request's current message; a redirect answer sends the next one, until an
// answer that is not followed.
void transmit(SoupSession* session, std::unique_ptr<SendStep> step) {
  Request& request = *step->request;
  soup_session_send_async(
      session, request.message.get(), G_PRIORITY_DEFAULT, request.cancellable.get(),
      [](GObject* source, GAsyncResult* outcome, gpointer data) {
        std::unique_ptr<SendStep> step(static_cast<SendStep*>(data));
        Request& request = *step->request;
        GError* raw = nullptr;
        request.body.reset(soup_session_send_finish(SOUP_SESSION(source), outcome, &raw));
        gerror_ptr error(raw);
        if (error) {
          request.stop_timer();
          return step->fail_with(request.failure_text(error.get()));
        }
        if (auto next = redirect_target(request.message.get())) {
          const int status = static_cast<int>(soup_message_get_status(request.message.get()));
          if (auto moved = request.redirect(status, std::move(*next)); !moved) {
            request.stop_timer();
            return step->fail_with(moved.error());
          }
          return transmit(SOUP_SESSION(source), std::move(step));
        }
        request.stop_timer();
        HttpHead head = head_of(request.message.get());
        if (!request.with_body) return step->done(std::move(head));
        answer_head(std::make_unique<HeadStep>(HeadStep{std::move(step), std::move(head)}));
      },
      step.release());
}

}  // namespace

HttpRequests::HttpRequests(std::filesystem::path cookie_file) : state_(std::make_shared<State>()) {
  // The jar holds session cookies: owner-only, made so before SQLite opens it (its journal
  // files take the database file's mode).
  g_mkdir_with_parents(cookie_file.parent_path().c_str(), 0700);
  if (const fd_handle file(g_open(cookie_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)); file)
    fchmod(file.get(), 0600);
  // A page holds event streams open for as long as it shows them (its user's, its room's);
  // with the library's two connections per host, two streams would leave none for requests.
  // Six per host, as browsers allow.
  state_->session.reset(soup_session_new_with_options("max-conns-per-host", 6, "max-conns", 24, nullptr));
  gobject_ptr<SoupCookieJar> jar(soup_cookie_jar_db_new(cookie_file.c_str(), FALSE));
  soup_session_add_feature(state_->session.get(), SOUP_SESSION_FEATURE(jar.get()));
}

HttpRequests::~HttpRequests() {
  for (auto& [rid, request] : state_->requests) g_cancellable_cancel(request->cancellable.get());
}

result<std::uint64_t> HttpRequests::create(const HttpRequestSpec& spec, HttpAdmission admit) {
  if (auto admitted = admit(spec.url); !admitted) return fail(admitted.error());
  auto message = message_for(spec);
  if (!message) return fail(message.error());
  const std::uint64_t rid = state_->next_id++;
  state_->requests.emplace(rid, std::make_shared<Request>(rid, spec, std::move(*message), std::move(admit)));
  return rid;
}

void HttpRequests::send(std::uint64_t rid, bool with_body, std::function<void(result<HttpHead>)> done) {
  Request* request = state_->find(rid);
  if (!request) return done(unknown(rid));
  if (request->sent) return done(fail("request " + std::to_string(rid) + " was sent already"));
  request->sent = true;
  request->with_body = with_body;
  request->start_timer();
  transmit(state_->session.get(),
           std::make_unique<SendStep>(SendStep{state_->requests.at(rid), state_, std::move(done)}));
}

void HttpRequests::read_body(std::uint64_t rid, std::function<void(result<std::vector<std::uint8_t>>)> done) {
  Request* request = state_->find(rid);
  if (!request) return done(unknown(rid));
  if (!request->body || request->awaiting_body)
    return done(fail("request " + std::to_string(rid) + " has no response yet"));
  if (!request->ahead.empty()) return done(std::exchange(request->ahead, {}));
  if (auto failure = std::exchange(request->ahead_failure, std::nullopt)) {
    state_->requests.erase(rid);
    return done(fail(std::move(*failure)));
  }
  using ReadStep = Step<result<std::vector<std::uint8_t>>>;
  g_input_stream_read_bytes_async(
      request->body.get(), http_chunk_limit, G_PRIORITY_DEFAULT, request->cancellable.get(),
      [](GObject* stream, GAsyncResult* outcome, gpointer data) {
        std::unique_ptr<ReadStep> step(static_cast<ReadStep*>(data));
        GError* raw = nullptr;
        gbytes_ptr bytes(g_input_stream_read_bytes_finish(G_INPUT_STREAM(stream), outcome, &raw));
        gerror_ptr error(raw);
        if (error) return step->fail_with(step->request->failure_text(error.get()));
        gsize size = 0;
        const auto* data_start = static_cast<const std::uint8_t*>(g_bytes_get_data(bytes.get(), &size));
        if (size == 0) step->forget();
        step->done(std::vector<std::uint8_t>(data_start, data_start + size));
      },
      new ReadStep{state_->requests.at(rid), state_, std::move(done)});
}

void HttpRequests::cancel(std::uint64_t rid) {
  const auto it = state_->requests.find(rid);
  if (it == state_->requests.end()) return;
  g_cancellable_cancel(it->second->cancellable.get());
  state_->requests.erase(it);
}

std::size_t HttpRequests::open_count() const {
  return state_->requests.size();
}

}  // namespace cv
