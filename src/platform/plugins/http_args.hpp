#pragma once
// Decoding of a page's request description for the HTTP plug-in: the JSON types first,
// then the HTTP rules that keep a page from writing past its own request line or header.
#include <nlohmann/json.hpp>

#include "src/platform/plugins/http_requests.hpp"
#include "src/common/result.hpp"

namespace cv {

// {url, method, headers: [[name, value], ...], body: text|null, connectTimeout: ms|null}
// `args` is null when the page sent raw bytes.
result<HttpRequestSpec> decode_fetch_args(const nlohmann::json* args);

}  // namespace cv
