#pragma once
// Decoding of a page's request description for the HTTP plug-in: the JSON types first,
// then the HTTP rules that keep a page from writing past its own request line or header,
// and the methods and headers a browser's fetch would not let a page use either.
#include <nlohmann/json.hpp>

#include "src/platform/plugins/http_requests.hpp"
#include "src/common/result.hpp"

namespace cv {

// {url, method, headers: [[name, value], ...], body: base64 text|null, connectTimeout: ms|null}
// The body travels as base64 so that any bytes pass unchanged.
// `args` is null when the page sent raw bytes.
result<HttpRequestSpec> decode_fetch_args(const nlohmann::json* args);

}  // namespace cv
