#pragma once
// Compression of answers, decided here rather than by the HTTP library: the library picks
// brotli whenever "br" appears in Accept-Encoding (even refused as "br;q=0"), compresses at
// brotli's slowest setting (seconds for the relic table), and has no size floor.
#include <httplib.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "src/common/result.hpp"

namespace cv::service {

enum class Coding { identity, gzip, brotli };

// The coding to answer with, by the client's Accept-Encoding: the one it rates higher,
// brotli on a tie; q=0 refuses a coding, and "*" stands for any coding not named.
Coding preferred_coding(std::string_view accept_encoding);

// Text-like answers from a small size up; never event streams, whose frames must leave at once.
bool worth_compressing(std::string_view content_type, std::size_t size);

// Per request a quick setting; an answer compressed once and kept affords a thorough one.
enum class Effort { per_request, kept };

cv::result<std::string> compress(std::string_view data, Coding coding, Effort effort = Effort::per_request);

// The Content-Encoding value; empty for identity.
std::string_view coding_name(Coding coding);

// Server hooks. Before routing: moves the request's Accept-Encoding out of the library's
// sight, so that it never compresses by itself. After the handler: compresses the answer's
// body as the client accepts it. Bodies streamed by a content provider are never touched.
void hold_accept_encoding(const httplib::Request& req);
void compress_answer(const httplib::Request& req, httplib::Response& res);

// For handlers that keep compressed answers: the coding this request accepts, and the
// headers of a body already compressed with it (compress_answer then leaves it alone).
Coding accepted_coding(const httplib::Request& req);
void mark_compressed(httplib::Response& res, Coding coding);

}  // namespace cv::service
