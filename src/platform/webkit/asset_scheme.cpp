/*
 * Answers the web engine's requests for the shell's own URL scheme. A request is first checked for
 * its origin, then served either from the shell's byte store, when its path has the bytes prefix,
 * or from the asset table. HTML pages pass through the policy step, which supplies both the final
 * markup and its Content-Security-Policy; other content goes out without one. Each path through
 * the code ends the request exactly once, with a response or an error.
 */
#include <libsoup/soup.h>

#include "src/platform/assets/asset_paths.hpp"
#include "src/platform/local_origin.hpp"
#include "src/platform/log.hpp"
#include "src/platform/assets/page_policy.hpp"
#include "src/platform/webkit/shell_impl.hpp"

namespace cv {
namespace {

void finish(WebKitURISchemeRequest* request, std::string body, const std::string& media_type,
            const std::string& allow_origin, const std::string& policy) {
  // The bytes are copied here, so the body may go when this function returns while the engine is
  // still reading the stream.
  gbytes_ptr bytes(g_bytes_new(body.data(), body.size()));
  gobject_ptr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  gobject_ptr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), body.size()));
  webkit_uri_scheme_response_set_content_type(response.get(), media_type.c_str());
  webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
  auto* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", allow_origin.c_str());
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  if (!policy.empty()) soup_message_headers_append(headers, "Content-Security-Policy", policy.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// The engine sees a failed load with this text, not an HTTP status.
void fail_request(WebKitURISchemeRequest* request, const char* why) {
  gerror_ptr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, why));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

}  // namespace

void serve_asset_request(Shell::Impl& shell, WebKitURISchemeRequest* request) {
  if (!on_local_origin(webkit_uri_scheme_request_get_uri(request))) return fail_request(request, "unknown host");
  const std::string path = webkit_uri_scheme_request_get_path(request);
  if (path.starts_with(kBytesPathPrefix)) {
    auto bytes = shell.bytes.take(path);
    if (!bytes) return fail_request(request, "gone");
    // The token is the secret; the page that asked may be on another origin.
    return finish(request, std::string(bytes->begin(), bytes->end()), "application/octet-stream", "*", "");
  }
  const AssetTable& assets = *shell.context.assets;
  // The resolver may settle on another key than the path names, so everything below uses the
  // resolved key: type, script hashes and the HTML test.
  const auto resolved = resolve_asset_key(path, [&](std::string_view key) { return assets.contains(key); });
  if (resolved.fell_back) log().write("asset", LogLevel::debug, path + " served as " + resolved.key);
  auto body = assets.get(resolved.key);
  if (!body) return fail_request(request, "asset cannot be read");
  // Worked out before the body is moved away below, since the type may depend on the content.
  const std::string media_type = media_type_for(resolved.key, *body);
  if (!resolved.key.ends_with(".html")) {
    return finish(request, std::move(*body), media_type, std::string(local_origin), "");
  }
  const auto hashes = assets.page_script_hashes(resolved.key);
  // The policy belongs to the markup returned with it, so the two must be sent together. The
  // length is taken from this markup in finish, not from the stored asset.
  auto page = police_page(std::move(*body), shell.context.config.csp_production, hashes);
  finish(request, std::move(page.html), media_type, std::string(local_origin), page.policy);
}

}  // namespace cv
