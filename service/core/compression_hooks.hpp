#pragma once
// Compression as the service applies it to its answers, by what the request accepts.
#include <string_view>

#include "service/core/compression.hpp"
#include "service/core/exchange.hpp"

namespace cv::service {

// Compresses the answer's body as the client accepts it (`accept_encoding`: every
// Accept-Encoding value of the request, joined). An answer that carries its Content-Encoding
// already (kept compressed) and an event stream are left alone.
void compress_answer(HttpAnswer& answer, std::string_view accept_encoding);

}  // namespace cv::service
