#pragma once
// What the bridge posts to a window's native handler: a document announcing itself as it
// starts, or a command call. Both are stamped by the bridge, never by the page.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "src/common/result.hpp"

namespace cv {

struct BridgeMessage {
  enum class Kind { document_start, call };
  Kind kind = Kind::call;
  std::string document;  // the sending document's id
  bool top_frame = false;
  std::string frame_url;
  std::string command;
  // The argument object, or empty when the page sent raw bytes.
  std::optional<nlohmann::json> args;
};

// The bridge's stamps come first, one a line: "<frame address>\n<1 top frame | 0>\n<document
// id>", then, for a call only, "\n<call JSON>" as the page wrote it. The page writes nothing
// before the third line end, so it cannot forge a stamp nor turn a call into a start (an
// address holds no line end). The call JSON is {"cmd", "args", "raw"}.
// "malformed command message" unless the text is one of the two messages with a
// well-formed document id.
result<BridgeMessage> read_bridge_message(std::string_view text);

}  // namespace cv
