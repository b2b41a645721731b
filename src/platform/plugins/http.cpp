// Page requests through the shell's own HTTP client, limited to the grant's command scope.
#include <glib.h>

#include <map>

#include "src/platform/handles.hpp"
#include "src/platform/plugins/http_args.hpp"
#include "src/platform/plugins/http_requests.hpp"
#include "src/platform/plugins.hpp"

namespace cv {
namespace {

// A whole body travels as text when it is UTF-8, which the page takes as it is, else as base64.
nlohmann::json head_json(const HttpHead& head) {
  nlohmann::json headers = nlohmann::json::array();
  for (const auto& [name, value] : head.headers) headers.push_back({name, value});
  nlohmann::json answer = {
      {"status", head.status}, {"statusText", head.status_text}, {"url", head.url}, {"headers", headers}};
  if (!head.body) return answer;
  const auto* bytes = reinterpret_cast<const char*>(head.body->data());
  if (g_utf8_validate_len(bytes, head.body->size(), nullptr))
    answer["text"] = std::string(bytes, head.body->size());
  else
    answer["body"] = take_string(g_base64_encode(head.body->data(), head.body->size()));
  return answer;
}

class HttpPlugin : public Plugin {
 public:
  std::string_view name() const override { return "http"; }

  status init(Shell& shell) override {
    shell_ = &shell;
    // `send` saves a round trip: the call sends the request at once and answers its head, with
    // its `rid` when the body is left to read.
    shell.register_command("http.fetch", [this, &shell](const Invocation& call) {
      auto spec = decode_fetch_args(call.args());
      if (!spec) return call.reject(spec.error());
      // Scope key 0 names no scope, so a call admitted without one is refused.
      const int scope = call.scope().value_or(0);
      const auto admit = [&tables = shell.context().permissions, scope](const std::string& url) {
        return check_http_scope(tables, scope, url);
      };
      auto rid = client().create(*spec, admit);
      if (!rid) return call.reject(rid.error());
      owners_[*rid] = call.source().document();
      if (call.read_args().any("send") == true) return send(call, *rid, true);
      call.resolve(*rid);
    });
    // `withBody` saves a small answer's reads: its whole body comes with the head.
    on_request("http.send", [this](const Invocation& call, std::uint64_t rid) {
      send(call, rid, call.read_args().any("withBody") == true);
    });
    on_request("http.read_body", [this](const Invocation& call, std::uint64_t rid) {
      client().read_body(rid, [this, call, rid](result<std::vector<std::uint8_t>> chunk) {
        if (!chunk || chunk->empty()) owners_.erase(rid);
        if (!chunk) return call.reject(chunk.error());
        call.resolve_bytes(std::move(*chunk));
      });
    });
    for (const char* key : {"http.cancel", "http.cancel_body"}) {
      on_request(key, [this](const Invocation& call, std::uint64_t rid) {
        forget(rid);
        call.resolve(nullptr);
      });
    }
    // A new document in a window ends the requests its old one left open (streams above all).
    shell.on_document_changed([this](const std::string& label) {
      std::erase_if(owners_, [&](const auto& entry) {
        if (entry.second.label != label) return false;
        client().cancel(entry.first);
        return true;
      });
    });
    return ok();
  }

 private:
  // A request belongs to the document that made it: no other window, nor a later document
  // in the same window, may read or end it.
  template <class Body>
  void on_request(const char* key, Body body) {
    shell_->register_command(key, [this, body](const Invocation& call) {
      auto args = call.read_args();
      const auto number = args.i64("rid");
      if (!args) return call.reject(args.error());
      const auto rid = static_cast<std::uint64_t>(number);
      const auto owner = owners_.find(rid);
      if (owner == owners_.end() || owner->second != call.source().document()) {
        return call.reject("unknown request " + std::to_string(number));
      }
      body(call, rid);
    });
  }

  void send(const Invocation& call, std::uint64_t rid, bool with_body) {
    client().send(rid, with_body, [this, call, rid](result<HttpHead> head) {
      if (!head || head->body) owners_.erase(rid);
      if (!head) return call.reject(head.error());
      auto answer = head_json(*head);
      if (!head->body) answer["rid"] = rid;
      call.resolve(answer);
    });
  }

  void forget(std::uint64_t rid) {
    owners_.erase(rid);
    client().cancel(rid);
  }

  // Made on first use, so a run without page requests opens no cookie file.
  HttpRequests& client() {
    if (!client_)
      client_ = std::make_unique<HttpRequests>(std::filesystem::path(g_get_user_data_dir()) /
                                               shell_->context().identity.id / "cookies.sqlite");
    return *client_;
  }

  Shell* shell_ = nullptr;
  std::unique_ptr<HttpRequests> client_;
  std::map<std::uint64_t, DocumentKey> owners_;  // open requests by the document that made them
};

}  // namespace

std::unique_ptr<Plugin> http_plugin() {
  return std::make_unique<HttpPlugin>();
}

}  // namespace cv
