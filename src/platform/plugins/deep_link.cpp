/*
 * Searches the start arguments for a link once, in init, and keeps the result, so pages may ask
 * for it repeatedly and get the same answer.
 */
#include "src/platform/plugins/deep_link_args.hpp"
#include "src/platform/plugins.hpp"

namespace cv {
namespace {

class DeepLinkPlugin : public Plugin {
 public:
  explicit DeepLinkPlugin(std::vector<std::string> args) : args_(std::move(args)) {}

  std::string_view name() const override { return "deep-link"; }

  status init(Shell& shell) override {
    current_ = deep_link_from_args(args_, shell.context().config.deep_link_schemes);
    shell.register_command("deep_link.get_current", [this](const Invocation& call) {
      // The page receives a list holding the one link, or null when there was none.
      call.resolve(current_ ? nlohmann::json::array({*current_}) : nlohmann::json(nullptr));
    });
    return ok();
  }

 private:
  std::vector<std::string> args_;
  std::optional<std::string> current_;
};

}  // namespace

std::unique_ptr<Plugin> deep_link_plugin(std::vector<std::string> args) {
  return std::make_unique<DeepLinkPlugin>(std::move(args));
}

}  // namespace cv
