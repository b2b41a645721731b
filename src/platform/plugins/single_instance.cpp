/*
 * Claims the single-instance role while the plug-in is initialised, before windows exist. A later
 * start passes on its arguments and folder and exits inside init(); the primary keeps the
 * listener, which calls back into the program for each later start.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "src/platform/log.hpp"
#include "src/platform/plugins.hpp"
#include "src/platform/plugins/instance_socket.hpp"

namespace cv {
namespace {

class SingleInstancePlugin : public Plugin {
 public:
  SingleInstancePlugin(std::vector<std::string> args, SecondStartCallback callback)
      : args_(std::move(args)), callback_(std::move(callback)) {}

  std::string_view name() const override { return "single-instance"; }

  status init(Shell& shell) override {
    std::error_code ignored;
    // If the working folder cannot be read, the path is empty and the start goes on with an empty
    // cwd.
    const Handover message{args_, std::filesystem::current_path(ignored).string()};
    const auto& context = shell.context();
    // The handler keeps pointers to this plug-in and the shell, so both must outlive the listener.
    auto claim = acquire_single_instance(context.identity.id, context.settings.instance, message,
                                         [this, &shell](std::vector<std::string> args, std::string cwd) {
                                           callback_(shell, std::move(args), std::move(cwd));
                                         });
    if (!claim) return fail(claim.error());
    // The running instance has the arguments now; this one ends before any window.
    if (claim->role == InstanceRole::handed_over) std::exit(0);
    if (!claim->note.empty()) log().write("single_instance", LogLevel::warn, claim->note);
    listener_ = std::move(claim->listener);
    return ok();
  }

 private:
  std::vector<std::string> args_;
  SecondStartCallback callback_;
  // Declared last and so destroyed first: the listener stops before callback_, which its handler
  // uses, goes away.
  std::unique_ptr<InstanceListener> listener_;
};

}  // namespace

std::unique_ptr<Plugin> single_instance_plugin(std::vector<std::string> args, SecondStartCallback callback) {
  return std::make_unique<SingleInstancePlugin>(std::move(args), std::move(callback));
}

}  // namespace cv
