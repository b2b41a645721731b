// Plug-ins whose commands arrive with their own work; registered now so the order holds.
#include "src/platform/plugins.hpp"

namespace cv {
namespace {

class PendingPlugin : public Plugin {
 public:
  explicit PendingPlugin(std::string_view name) : name_(name) {}
  std::string_view name() const override { return name_; }
  status init(Shell&) override { return ok(); }

 private:
  std::string_view name_;
};

}  // namespace

std::unique_ptr<Plugin> http_plugin() { return std::make_unique<PendingPlugin>("http"); }
std::unique_ptr<Plugin> opener_plugin() { return std::make_unique<PendingPlugin>("opener"); }
std::unique_ptr<Plugin> store_plugin() { return std::make_unique<PendingPlugin>("store"); }
std::unique_ptr<Plugin> autostart_plugin() { return std::make_unique<PendingPlugin>("autostart"); }
std::unique_ptr<Plugin> clipboard_plugin() { return std::make_unique<PendingPlugin>("clipboard"); }

}  // namespace cv
