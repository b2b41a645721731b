// The pages' settings files: JSON objects in the application's config folder, shared by
// every window that loads the same name.
#include <glib.h>

#include <map>

#include "src/platform/log.hpp"
#include "src/platform/plugins.hpp"
#include "src/platform/plugins/settings_store.hpp"

namespace cv {
namespace {

using json = nlohmann::json;

class StorePlugin : public Plugin {
 public:
  std::string_view name() const override { return "store"; }

  status init(Shell& shell) override {
    shell_ = &shell;
    on_store("load", [](const Invocation& call, SettingsStore&) { call.resolve(nullptr); });
    shell.register_command("store.get_store", [this](const Invocation& call) {
      auto args = call.read_args();
      const auto path = args.text("path");
      if (!args) return call.reject(args.error());
      call.resolve(stores_.contains(path) ? json(path) : json());
    });
    on_key("set", [](const Invocation& call, SettingsStore& store, const std::string& key) {
      store.set(key, call.read_args().any("value"));
      call.resolve(nullptr);
    });
    on_key("get", [](const Invocation& call, SettingsStore& store, const std::string& key) {
      const auto it = store.values().find(key);
      call.resolve(it == store.values().end() ? json::array({nullptr, false}) : json::array({*it, true}));
    });
    on_key("has", [](const Invocation& call, SettingsStore& store, const std::string& key) {
      call.resolve(store.values().contains(key));
    });
    on_key("delete", [](const Invocation& call, SettingsStore& store, const std::string& key) {
      call.resolve(store.erase(key));
    });
    // No defaults are configured, so a reset empties the store like clear.
    for (const char* command : {"clear", "reset"}) {
      on_store(command, [](const Invocation& call, SettingsStore& store) {
        store.clear();
        call.resolve(nullptr);
      });
    }
    on_list("keys", [](const std::string& key, const json&) { return json(key); });
    on_list("values", [](const std::string&, const json& value) { return value; });
    on_list("entries", [](const std::string& key, const json& value) { return json::array({key, value}); });
    on_store("length", [](const Invocation& call, SettingsStore& store) { call.resolve(store.values().size()); });
    on_store("reload", [](const Invocation& call, SettingsStore& store) { call.settle(store.reload()); });
    on_store("save", [](const Invocation& call, SettingsStore& store) { call.settle(store.save()); });
    return ok();
  }

 private:
  // Runs `body` on the store the call names, with what `read` takes from the same
  // arguments; every argument is read before the store is opened.
  template <class Read, class Body>
  void on_store(const char* command, Read read, Body body) {
    shell_->register_command(std::string("store.") + command, [this, read, body](const Invocation& call) {
      auto args = call.read_args();
      const auto path = args.text("path");
      const auto more = read(args);
      if (!args) return call.reject(args.error());
      const auto store = opened(path);
      if (!store) return call.reject(store.error());
      body(call, **store, more);
    });
  }

  template <class Body>
  void on_store(const char* command, Body body) {
    on_store(
        command, [](ArgReader&) { return unit{}; },
        [body](const Invocation& call, SettingsStore& store, unit) { body(call, store); });
  }

  template <class Body>
  void on_key(const char* command, Body body) {
    on_store(
        command, [](ArgReader& args) { return args.text("key"); }, body);
  }

  // Answers one item per entry, in key order.
  template <class Item>
  void on_list(const char* command, Item item) {
    on_store(command, [item](const Invocation& call, SettingsStore& store) {
      json out = json::array();
      for (const auto& [key, value] : store.values().items()) out.push_back(item(key, value));
      call.resolve(std::move(out));
    });
  }

  // A store is loaded on its first use by any command and then kept for the run.
  result<SettingsStore*> opened(const std::string& path) {
    if (const auto it = stores_.find(path); it != stores_.end()) return it->second.get();
    auto file = store_file(std::filesystem::path(g_get_user_config_dir()) / shell_->context().identity.id, path);
    if (!file) return fail(file.error());
    auto store =
        SettingsStore::open(*file, [](const std::string& message) { log().write("store", LogLevel::warn, message); });
    if (!store) return fail(store.error());
    return stores_.emplace(path, std::move(*store)).first->second.get();
  }

  Shell* shell_ = nullptr;
  std::map<std::string, std::unique_ptr<SettingsStore>> stores_;
};

}  // namespace

std::unique_ptr<Plugin> store_plugin() {
  return std::make_unique<StorePlugin>();
}

}  // namespace cv
