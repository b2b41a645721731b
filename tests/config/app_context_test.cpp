/*
 * Builds the application context from the embedded assets and pins down what comes out: window
 * template, product and identity strings, and content security policies. Tests of fixed values go
 * through one helper, while those about service addresses call production_policy or
 * build_app_context directly so they can vary the addresses. Every test builds its own context or
 * policy, so they share no state and can run in any order.
 */
#include "config/app_context.hpp"
#include "config/embedded_assets.hpp"

#include <gtest/gtest.h>

namespace cv {
namespace {

AppContext context_for_test() {
  Settings settings;
  // A marker value: ProductRecordAndIdentity looks for the same "x" in the finished context.
  settings.web_url = "x";
  return build_app_context(embedded_assets(), embedded_page_api_scripts(), settings, "");
}

TEST(AppContext, MainWindowTemplateIsHiddenFramelessAndDark) {
  const auto context = context_for_test();
  // ASSERT rather than EXPECT, because front() on an empty vector is undefined and the test has to
  // stop first.
  ASSERT_EQ(context.config.windows.size(), 1u);
  const auto& main = context.config.windows.front();
  EXPECT_EQ(main.label, "main");
  EXPECT_FALSE(main.create);
  EXPECT_EQ(main.url, "index.html");
  EXPECT_EQ(main.title, "青梧工坊");
  EXPECT_EQ(main.width, 1280);
  EXPECT_EQ(main.height, 820);
  EXPECT_EQ(main.min_width, 420);
  EXPECT_EQ(main.min_height, 600);
  EXPECT_FALSE(main.visible);
  EXPECT_FALSE(main.decorations);
  EXPECT_FALSE(main.skip_taskbar);
  EXPECT_TRUE(main.resizable && main.maximizable && main.minimizable && main.closable && main.shadow);
  EXPECT_EQ(main.theme, Theme::dark);
  // Has to stop the test when no colour is set, since the next step dereferences the optional.
  ASSERT_TRUE(main.background_color);
  const Rgba color = *main.background_color;
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  // The comparison compiles only while the colour channels are unsigned char, as the left array
  // takes its element type from them.
  EXPECT_EQ((std::array{color.r, color.g, color.b, color.a}), (std::array<unsigned char, 4>{6, 10, 15, 255}));
}

TEST(AppContext, ProductRecordAndIdentity) {
  const auto context = context_for_test();
  EXPECT_EQ(context.config.identifier, "com.corvel.lab");
  EXPECT_EQ(context.product.version, "1.0.2");
  EXPECT_EQ(context.product.package_name, "corvel-lab");
  EXPECT_EQ(context.product.description, "青梧工坊 · Warframe 中文工具站桌面端");
  EXPECT_EQ(context.config.deep_link_schemes, std::vector<std::string>{"corvel"});
  EXPECT_EQ(context.identity.id, "com.corvel.lab");
  EXPECT_EQ(context.identity.display_name, "青梧工坊");
  EXPECT_EQ(context.identity.registration_key, "Software\\Classes\\AppUserModelId\\com.corvel.lab");
  EXPECT_EQ(context.identity.key_store_folder, "corvel-keys");
  EXPECT_EQ(context.identity.log_name, "corvel");
  EXPECT_EQ(context.settings.web_url, "x");  // carried as given
}

TEST(AppContext, PopUpWindowsKeepNoGeometry) {
  EXPECT_EQ(context_for_test().untracked_geometry, (std::vector<std::string>{"chat", "notify", "snip"}));
}

TEST(AppContext, PoliciesAsConfigured) {
  const auto context = context_for_test();
  // The default build has no built-in service origin, so none appears in connect-src.
  EXPECT_EQ(write_policy(context.config.csp_production),
            "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; "
            "font-src 'self' data:; connect-src 'self' http://127.0.0.1:5173 http://localhost:5173 ipc: "
            "http://ipc.localhost; object-src 'none'; base-uri 'self'; frame-ancestors 'none'");
  const std::string development = write_policy(context.config.csp_development);
  // The semicolon in the searched text makes 'unsafe-inline' the last script source; production
  // allows scripts from 'self' alone.
  EXPECT_NE(development.find("script-src 'self' 'unsafe-inline';"), std::string::npos);
  EXPECT_NE(development.find("ws://localhost:5174"), std::string::npos);
}

TEST(AppContext, ServiceOriginEntersThePolicyAsItsOrigin) {
  for (const char* service : {"https://svc.example", "https://svc.example/base/", "https://svc.example:443/a/b"}) {
    EXPECT_NE(write_policy(production_policy(service, ""))
                  .find("connect-src 'self' http://127.0.0.1:5173 http://localhost:5173 "
                        "https://svc.example:443 ipc: "),
              std::string::npos)
        << service;
  }
}

// The configured service origin is the service as much as the built-in one: the same entry,
// once, and nothing for an address that would admit more than its own origin.
TEST(AppContext, ConfiguredServiceOriginEntersThePolicyLikeTheBuiltInOne) {
  // The sources that open connect-src in each row. A configured address follows them only if it
  // adds something: one equal to the built-in origin appears once, a development server is already
  // listed, and wildcard or file addresses are left out.
  const std::string local = "'self' http://127.0.0.1:5173 http://localhost:5173 ";
  const struct {
    const char* service;
    const char* configured;
    std::string sources;
  } cases[] = {
      {"", "http://127.0.0.1:5394", local + "http://127.0.0.1:5394 ipc:"},
      {"", "http://127.0.0.1:5394/base/", local + "http://127.0.0.1:5394 ipc:"},
      {"https://svc.example", "http://127.0.0.1:5394", local + "https://svc.example:443 http://127.0.0.1:5394 ipc:"},
      {"https://svc.example", "https://svc.example/", local + "https://svc.example:443 ipc:"},
      {"", "http://127.0.0.1:5173", local + "ipc:"},
      {"", "http://*", local + "ipc:"},
      {"", "*", local + "ipc:"},
      {"", "file:///etc", local + "ipc:"},
      {"", "", local + "ipc:"},
  };
  for (const auto& c : cases) {
    const std::string policy = write_policy(production_policy(c.service, c.configured));
    // The searched text runs from the directive's name to its closing semicolon, so an unexpected
    // source anywhere in between makes the row fail.
    EXPECT_NE(policy.find("connect-src " + c.sources + " http://ipc.localhost;"), std::string::npos)
        << c.service << " / " << c.configured << ": " << policy;
  }
}

TEST(AppContext, PagesLearnTheConfiguredServiceOrigin) {
  const auto context =
      build_app_context(embedded_assets(), embedded_page_api_scripts(), Settings(), "http://127.0.0.1:5394");
  EXPECT_EQ(context.service_origin, "http://127.0.0.1:5394");
}

}  // namespace
}  // namespace cv
