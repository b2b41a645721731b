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

// The bridge's stamps, one a line, before the call's JSON.
std::string framed(std::string_view url, std::string_view top, std::string_view document) {
  return std::string(url) + "\n" + std::string(top) + "\n" + std::string(document);
}
std::string call(std::string_view json, std::string_view top = "1") {
  return framed("app://localhost/x", top, doc) + "\n" + std::string(json);
}

TEST(BridgeMessage, RefusesAMessageWithoutWellFormedStampsOrCommand) {
  const std::string cases[] = {
      "",
      "not framed",
      "app://localhost/x\n1",
      R"({"cmd":"web_url","args":{},"top":true,"doc":")" + doc + R"("})",
      // stamps
      framed("app://localhost/x", "1", "0123") + "\n{\"cmd\":\"web_url\"}",
      framed("app://localhost/x", "1", "0123456789ABCDEF0123456789ABCDEF") + "\n{\"cmd\":\"web_url\"}",
      framed("app://localhost/x", "1", doc + " ") + "\n{\"cmd\":\"web_url\"}",
      call(R"({"cmd":"web_url"})", "yes"),
      call(R"({"cmd":"web_url"})", "true"),
      call(R"({"cmd":"web_url"})", ""),
      // the page's part: a call needs one, and the page cannot send an empty one as a start
      call(""),
      call("not json"),
      call("[]"),
      call(R"({"args":{}})"),
      call(R"({"cmd":7})"),
      call(R"({"cmd":"web_url","raw":1})"),
      call(R"({"cmd":"web_url"})"
           "\n" +
           doc),
  };
  for (const auto& text : cases) {
    const auto message = read_bridge_message(text);
    ASSERT_FALSE(message) << text;
    EXPECT_EQ(message.error(), "malformed command message") << text;
  }
}

TEST(BridgeMessage, ReadsACallWithItsStamps) {
  // What the page wrote cannot override the stamps before it.
  const auto read = read_bridge_message(
      call(R"({"cmd":"store.get","args":{"key":"a"},"url":"https://elsewhere.example/","top":false,"doc":"")"
           R"(,"start":true})"));
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->kind, BridgeMessage::Kind::call);
  EXPECT_EQ(read->command, "store.get");
  EXPECT_EQ(read->document, doc);
  EXPECT_EQ(read->frame_url, "app://localhost/x");
  EXPECT_TRUE(read->top_frame);
  EXPECT_EQ(read->args, (nlohmann::json{{"key", "a"}}));
}

TEST(BridgeMessage, ReadsArgumentsNullAndRawBytesApart) {
  const auto no_args = read_bridge_message(call(R"({"cmd":"web_url","args":null})", "0"));
  ASSERT_TRUE(no_args) << no_args.error();
  EXPECT_EQ(no_args->args, nlohmann::json::object());
  EXPECT_FALSE(no_args->top_frame);
  const auto absent = read_bridge_message(call(R"({"cmd":"web_url","raw":false})"));
  ASSERT_TRUE(absent) << absent.error();
  EXPECT_EQ(absent->args, nlohmann::json::object());
  const auto raw = read_bridge_message(call(R"({"cmd":"upload","args":{"a":1},"raw":true})"));
  ASSERT_TRUE(raw) << raw.error();
  EXPECT_FALSE(raw->args.has_value());
}

TEST(BridgeMessage, ReadsADocumentAnnouncingItself) {
  const auto start = read_bridge_message(framed("app://localhost/index.html", "1", doc));
  ASSERT_TRUE(start) << start.error();
  EXPECT_EQ(start->kind, BridgeMessage::Kind::document_start);
  EXPECT_EQ(start->document, doc);
  EXPECT_TRUE(start->top_frame);
}

}  // namespace
}  // namespace cv
