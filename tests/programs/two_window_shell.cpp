// The window shell with the compiled-in configuration and two labelled windows, the way the
// application's later windows will be built: the end-to-end proof that a WebDriver session
// reaches every window of the shell, not only the first.
#include <iostream>

#include "config/app_context.hpp"
#include "config/embedded_assets.hpp"
#include "src/platform/shell.hpp"
#include "src/platform/system/settings.hpp"

int main() {
  cv::Shell shell;
  shell.on_setup([](cv::Shell& shell) -> cv::status {
    for (const char* label : {"main", "second"}) {
      cv::WindowOptions options;
      options.layout = shell.context().config.windows.front();
      options.layout.label = label;
      options.layout.title = label;
      options.layout.url = "/";
      options.layout.visible = true;
      if (auto built = shell.build_window(std::move(options)); !built) return cv::fail(built.error());
    }
    return cv::ok();
  });
  auto code =
      shell.run(cv::build_app_context(cv::embedded_assets(), cv::embedded_page_api_scripts(), cv::read_settings(), ""));
  if (!code) std::cerr << code.error() << std::endl;
  return code ? *code : 101;
}
