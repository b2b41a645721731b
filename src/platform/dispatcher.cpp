/*
 * Takes a call through the grant check, the added commands and then the program's own handler, and
 * turns exceptions into rejections. Commands are looked up only after the grant check, so an
 * ungranted call gets the same kind of refusal whether or not its name exists.
 */
#include "src/platform/dispatcher.hpp"

#include <exception>

namespace cv {

void Dispatcher::add(std::string key, CommandBody body) {
  commands_[std::move(key)] = std::move(body);
}

void Dispatcher::set_own_commands(InvokeHandler handler) {
  own_commands_ = std::move(handler);
}

void Dispatcher::dispatch(const PermissionTables& permissions, const Invocation& call) const {
  // A body that answered before it threw keeps its answer: an Invocation settles once.
  try {
    route(permissions, call);
  } catch (const std::exception& error) {
    call.reject(error.what());
  } catch (...) {
    call.reject("command " + call.command() + " failed");
  }
}

void Dispatcher::route(const PermissionTables& permissions, const Invocation& call) const {
  const auto granted = check_command(permissions, call.command(), call.source());
  if (!granted) return call.reject(granted.error());
  // Set before any body runs, so a body can read the scope its grant carries.
  call.set_scope(*granted);
  if (const auto it = commands_.find(call.command()); it != commands_.end()) return it->second(call);
  if (own_commands_ && own_commands_(call)) return;
  call.reject("command " + call.command() + " not found");
}

}  // namespace cv
