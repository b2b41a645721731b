/*
 * Wraps a name and a start function as a Plugin, for plug-ins without state; init runs the
 * function and reports success, since the function returns no status.
 */
#include "src/platform/plugins.hpp"

namespace cv {
namespace {

class StatelessPlugin : public Plugin {
 public:
  StatelessPlugin(std::string_view name, std::function<void(Shell&)> start) : name_(name), start_(std::move(start)) {}
  std::string_view name() const override { return name_; }
  status init(Shell& shell) override {
    start_(shell);
    return ok();
  }

 private:
  // A view, not a copy: the name's text must outlive the plug-in, as a string literal does.
  std::string_view name_;
  std::function<void(Shell&)> start_;
};

}  // namespace

std::unique_ptr<Plugin> stateless_plugin(std::string_view name, std::function<void(Shell&)> start) {
  return std::make_unique<StatelessPlugin>(name, std::move(start));
}

}  // namespace cv
