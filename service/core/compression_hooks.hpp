#pragma once
// Compression as the server's hooks apply it to the transport's requests and answers.
#include <httplib.h>

#include "service/core/compression.hpp"

namespace cv::service {

// Server hooks. Before routing: moves the request's Accept-Encoding out of the library's
// sight, so that it never compresses by itself. After the handler: compresses the answer's
// body as the client accepts it. Bodies streamed by a content provider are never touched.
void hold_accept_encoding(const httplib::Request& req);
void compress_answer(const httplib::Request& req, httplib::Response& res);

// The coding this request accepts, for an answer kept compressed (compress_answer leaves a
// body that carries its Content-Encoding alone).
Coding accepted_coding(const httplib::Request& req);

}  // namespace cv::service
