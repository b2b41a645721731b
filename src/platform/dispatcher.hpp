#pragma once
// Where every page call goes, in order: the grant check (calling window and the sending
// frame's origin), the name, then the command's body, which decodes its arguments before
// it acts. Every call settles: a body that throws is rejected with the exception's text.
#include <functional>
#include <map>
#include <string>

#include "src/platform/invocation.hpp"
#include "src/platform/permissions.hpp"

namespace cv {

// A command of a plug-in or of the shell's own modules.
using CommandBody = std::function<void(const Invocation&)>;
// The program's own commands: true when the name is known and the call has been taken over.
using InvokeHandler = std::function<bool(const Invocation&)>;

class Dispatcher {
 public:
  // Keyed "module.command"; a later body for the same key replaces the earlier one.
  void add(std::string key, CommandBody body);
  // Asked for every granted name that no added body has.
  void set_own_commands(InvokeHandler handler);

  void dispatch(const PermissionTables& permissions, const Invocation& call) const;

 private:
  void route(const PermissionTables& permissions, const Invocation& call) const;

  std::map<std::string, CommandBody, std::less<>> commands_;
  InvokeHandler own_commands_;
};

}  // namespace cv
