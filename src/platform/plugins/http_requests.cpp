#include "src/platform/plugins/http_requests.hpp"

#include <libsoup/soup.h>

#include <map>

#include "src/platform/handles.hpp"

namespace cv {
namespace {

std::string valid_utf8(const char* text) {
  return text ? take_string(g_utf8_make_valid(text, -1)) : std::string();
}

std::string uri_text(SoupMessage* message) { return take_string(g_uri_to_string(soup_message_get_uri(message))); }

error_text unknown(std::uint64_t rid) { return fail("no open request " + std::to_string(rid)); }

}  // namespace

struct HttpRequests::Request {
  Request(std::uint64_t rid, gobject_ptr<SoupMessage> msg, HttpAdmission check,
          std::optional<std::chrono::milliseconds> timeout)
      : id(rid), message(std::move(msg)), cancellable(g_cancellable_new()), admit(std::move(check)),
        connect_timeout(timeout) {
    // Every address the message goes to, redirects included, must pass the same check.
    starting = g_signal_connect_swapped(message.get(), "starting", G_CALLBACK(+[](Request* self) {
      auto admitted = self->admit(uri_text(self->message.get()));
      if (admitted) return;
      self->failure = admitted.error();
      g_cancellable_cancel(self->cancellable.get());
    }), this);
  }
  ~Request() {
    g_signal_handler_disconnect(message.get(), starting);
    stop_timer();
  }

  void start_timer() {
    if (!connect_timeout) return;
    timer = g_timeout_add(static_cast<guint>(connect_timeout->count()), +[](gpointer data) -> gboolean {
      auto* self = static_cast<Request*>(data);
      self->timer = 0;
      self->failure = "request timed out";
      g_cancellable_cancel(self->cancellable.get());
      return G_SOURCE_REMOVE;
    }, this);
  }
  void stop_timer() {
    if (timer) g_source_remove(timer);
    timer = 0;
  }
  // The text a failed operation reports: our own reason for cancelling, else GLib's.
  std::string failure_text(const GError* error) const { return failure ? *failure : error->message; }

  std::uint64_t id;
  gobject_ptr<SoupMessage> message;
  gobject_ptr<GCancellable> cancellable;
  gobject_ptr<GInputStream> body;
  HttpAdmission admit;
  std::optional<std::chrono::milliseconds> connect_timeout;
  std::optional<std::string> failure;
  bool sent = false;
  gulong starting = 0;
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
};

HttpHead head_of(SoupMessage* message) {
  HttpHead head{static_cast<int>(soup_message_get_status(message)),
                valid_utf8(soup_message_get_reason_phrase(message)), uri_text(message), {}};
  soup_message_headers_foreach(
      soup_message_get_response_headers(message),
      [](const char* name, const char* value, gpointer headers) {
        static_cast<HttpHeaders*>(headers)->emplace_back(valid_utf8(name), valid_utf8(value));
      },
      &head.headers);
  return head;
}

}  // namespace

HttpRequests::HttpRequests(std::filesystem::path cookie_file) : state_(std::make_shared<State>()) {
  std::error_code ignored;
  std::filesystem::create_directories(cookie_file.parent_path(), ignored);
  state_->session.reset(soup_session_new());
  gobject_ptr<SoupCookieJar> jar(soup_cookie_jar_db_new(cookie_file.c_str(), FALSE));
  soup_session_add_feature(state_->session.get(), SOUP_SESSION_FEATURE(jar.get()));
}

HttpRequests::~HttpRequests() {
  for (auto& [rid, request] : state_->requests) g_cancellable_cancel(request->cancellable.get());
}

result<std::uint64_t> HttpRequests::create(const HttpRequestSpec& spec, HttpAdmission admit) {
  if (auto admitted = admit(spec.url); !admitted) return fail(admitted.error());
  gobject_ptr<SoupMessage> message(soup_message_new(spec.method.c_str(), spec.url.c_str()));
  if (!message) return fail("invalid url: " + spec.url);
  auto* headers = soup_message_get_request_headers(message.get());
  for (const auto& [name, value] : spec.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
  if (spec.body) {
    gbytes_ptr bytes(g_bytes_new(spec.body->data(), spec.body->size()));
    soup_message_set_request_body_from_bytes(message.get(), nullptr, bytes.get());
  }
  const std::uint64_t rid = state_->next_id++;
  state_->requests.emplace(rid, std::make_shared<Request>(rid, std::move(message), std::move(admit), spec.connect_timeout));
  return rid;
}

void HttpRequests::send(std::uint64_t rid, std::function<void(result<HttpHead>)> done) {
  Request* request = state_->find(rid);
  if (!request) return done(unknown(rid));
  if (request->sent) return done(fail("request " + std::to_string(rid) + " was sent already"));
  request->sent = true;
  request->start_timer();
  using SendStep = Step<result<HttpHead>>;
  soup_session_send_async(
      state_->session.get(), request->message.get(), G_PRIORITY_DEFAULT, request->cancellable.get(),
      [](GObject* session, GAsyncResult* outcome, gpointer data) {
        std::unique_ptr<SendStep> step(static_cast<SendStep*>(data));
        Request& request = *step->request;
        request.stop_timer();
        GError* raw = nullptr;
        request.body.reset(soup_session_send_finish(SOUP_SESSION(session), outcome, &raw));
        gerror_ptr error(raw);
        if (error) {
          step->forget();
          return step->done(fail(request.failure_text(error.get())));
        }
        step->done(head_of(request.message.get()));
      },
      new SendStep{state_->requests.at(rid), state_, std::move(done)});
}

void HttpRequests::read_body(std::uint64_t rid, std::function<void(result<std::vector<std::uint8_t>>)> done) {
  Request* request = state_->find(rid);
  if (!request) return done(unknown(rid));
  if (!request->body) return done(fail("request " + std::to_string(rid) + " has no response yet"));
  using ReadStep = Step<result<std::vector<std::uint8_t>>>;
  g_input_stream_read_bytes_async(
      request->body.get(), http_chunk_limit, G_PRIORITY_DEFAULT, request->cancellable.get(),
      [](GObject* stream, GAsyncResult* outcome, gpointer data) {
        std::unique_ptr<ReadStep> step(static_cast<ReadStep*>(data));
        GError* raw = nullptr;
        gbytes_ptr bytes(g_input_stream_read_bytes_finish(G_INPUT_STREAM(stream), outcome, &raw));
        gerror_ptr error(raw);
        if (error) {
          step->forget();
          return step->done(fail(step->request->failure_text(error.get())));
        }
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

std::size_t HttpRequests::open_count() const { return state_->requests.size(); }

}  // namespace cv
