#include "src/platform/commands/bridge_message.hpp"

#include <gtest/gtest.h>

#include "src/platform/commands/page_document.hpp"

namespace cv {
namespace {

const std::string doc = "0123456789abcdef0123456789abcdef";

TEST(DocumentId, AcceptsOnlyThirtyTwoLowercaseHexDigits) {
  const std::pair<std::string, bool> cases[] = {
      {doc, true},
      {std::string(32, 'f'), true},
      {"", false},
      {doc.substr(1), false},
      {doc + "0", false},
      {"0123456789ABCDEF0123456789abcdef", false},
      {"0123456789abcdef0123456789abcdeg", false},
      {"0123456789abcdef 123456789abcdef", false},
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(is_document_id(text), valid) << text;
}

TEST(BridgeMessage, RefusesAMessageWithoutAWellFormedDocumentOrCommand) {
  const std::string cases[] = {
      "not json",
      "[]",
      R"({"cmd":"web_url","args":{},"top":true})",
      R"({"cmd":"web_url","args":{},"top":true,"doc":42})",
      R"({"cmd":"web_url","args":{},"top":true,"doc":"0123"})",
      R"({"cmd":"web_url","args":{},"top":true,"doc":"0123456789ABCDEF0123456789ABCDEF"})",
      R"({"args":{},"top":true,"doc":")" + doc + R"("})",
      R"({"cmd":7,"top":true,"doc":")" + doc + R"("})",
      R"({"cmd":"web_url","top":"yes","doc":")" + doc + R"("})",
      R"({"cmd":"web_url","top":true,"raw":1,"doc":")" + doc + R"("})",
      R"({"cmd":"web_url","top":true,"url":["x"],"doc":")" + doc + R"("})",
      R"({"start":"true","top":true,"doc":")" + doc + R"("})",
  };
  for (const auto& text : cases) {
    const auto message = read_bridge_message(text);
    ASSERT_FALSE(message) << text;
    EXPECT_EQ(message.error(), "malformed command message") << text;
  }
}

TEST(BridgeMessage, ReadsACallWithItsStamps) {
  const auto call = read_bridge_message(R"({"cmd":"store.get","args":{"key":"a"},"url":"app://localhost/x",)"
                                        R"("top":true,"doc":")" + doc + R"("})");
  ASSERT_TRUE(call) << call.error();
  EXPECT_EQ(call->kind, BridgeMessage::Kind::call);
  EXPECT_EQ(call->command, "store.get");
  EXPECT_EQ(call->document, doc);
  EXPECT_EQ(call->frame_url, "app://localhost/x");
  EXPECT_TRUE(call->top_frame);
  EXPECT_EQ(call->args, (nlohmann::json{{"key", "a"}}));
}

TEST(BridgeMessage, ReadsArgumentsNullAndRawBytesApart) {
  const auto no_args = read_bridge_message(R"({"cmd":"web_url","args":null,"doc":")" + doc + R"("})");
  ASSERT_TRUE(no_args);
  EXPECT_EQ(no_args->args, nlohmann::json::object());
  EXPECT_FALSE(no_args->top_frame);
  const auto raw = read_bridge_message(R"({"cmd":"upload","raw":true,"top":true,"doc":")" + doc + R"("})");
  ASSERT_TRUE(raw);
  EXPECT_FALSE(raw->args.has_value());
}

TEST(BridgeMessage, ReadsADocumentAnnouncingItself) {
  const auto start = read_bridge_message(R"({"start":true,"top":true,"doc":")" + doc + R"("})");
  ASSERT_TRUE(start);
  EXPECT_EQ(start->kind, BridgeMessage::Kind::document_start);
  EXPECT_EQ(start->document, doc);
  EXPECT_TRUE(start->top_frame);
}

}  // namespace
}  // namespace cv
