#pragma once
// What a content security policy needs to admit a page's own inline scripts: their texts and
// their hashes. The asset packer uses it at build time for the stored copy, the service at
// serve time for its copy, so both admit the same scripts.
#include <string>
#include <string_view>
#include <vector>

namespace cv {

// The content-security-policy source of a script: "'sha256-<base64 digest>'".
std::string sha256_source(std::string_view data);

// The texts of the inline (src-less) script elements of a page, in document order.
std::vector<std::string> inline_scripts(std::string_view html);

}  // namespace cv
