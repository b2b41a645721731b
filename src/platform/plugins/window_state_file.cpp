/*
 * Reads and writes window records in a JSON file that maps each label to its state. Two field
 * tables drive both directions, so reading and writing agree on names and types. Nothing is
 * cached: each load or save reads the file again.
 */
#include "src/platform/plugins/window_state_file.hpp"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "src/platform/json_file.hpp"

namespace cv {
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Pairs a JSON key with the member it fills. A new integer field needs a row in kIntFields, and
// records saved without that key are then refused by from_json().
struct IntField {
  const char* name;
  int WindowState::*member;
};
struct BoolField {
  const char* name;
  bool WindowState::*member;
};
constexpr std::array<IntField, 4> kIntFields = {
    {{"x", &WindowState::x}, {"y", &WindowState::y}, {"width", &WindowState::width}, {"height", &WindowState::height}}};
constexpr std::array<BoolField, 4> kBoolFields = {{{"maximized", &WindowState::maximized},
                                                   {"visible", &WindowState::visible},
                                                   {"decorated", &WindowState::decorated},
                                                   {"fullscreen", &WindowState::fullscreen}}};

// Tells whether the value can become an int without loss. A fraction is refused, even 10.0, since
// it is stored as a floating-point number.
bool fits_int(const json& value) {
  if (!value.is_number_integer()) return false;
  // Large unsigned values are compared unsigned, as they could turn negative in a signed type:
  // 4294967295 is above 2147483647 and is refused, while -5 takes the signed path below.
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::uint64_t(INT32_MAX);
  const auto n = value.get<std::int64_t>();
  return n >= INT32_MIN && n <= INT32_MAX;
}

// Accepts a record whole or not at all: one missing or mistyped field gives nullopt, so a
// half-filled state is never restored. Unknown keys are ignored.
std::optional<WindowState> from_json(const json& record) {
  if (!record.is_object()) return std::nullopt;
  WindowState state;
  for (const auto& field : kIntFields) {
    const auto found = record.find(field.name);
    if (found == record.end() || !fits_int(*found)) return std::nullopt;
    state.*field.member = found->get<int>();
  }
  for (const auto& field : kBoolFields) {
    const auto found = record.find(field.name);
    if (found == record.end() || !found->is_boolean()) return std::nullopt;
    state.*field.member = found->get<bool>();
  }
  return state;
}

json to_json(const WindowState& state) {
  json record = json::object();
  for (const auto& field : kIntFields) record[field.name] = state.*field.member;
  for (const auto& field : kBoolFields) record[field.name] = state.*field.member;
  return record;
}

}  // namespace

bool window_state_tracked(std::string_view label, const std::vector<std::string>& untracked) {
  return std::ranges::find(untracked, label) == untracked.end();
}

// The leading dot also keeps pages away from this file: store_file() refuses such names, and the
// store plug-in uses the same folder.
fs::path window_state_file(std::string_view app_id) {
  return fs::path(g_get_user_config_dir()) / app_id / ".window-state.json";
}

std::optional<WindowState> load_window_state(const fs::path& file, std::string_view label) {
  const json all = read_json_object(file);
  const auto found = all.find(std::string(label));
  if (found == all.end()) return std::nullopt;
  return from_json(*found);
}

status save_window_state(const fs::path& file, std::string_view label, const WindowState& state) {
  // Read again just before writing, so records saved meanwhile for other labels are kept.
  json all = read_json_object(file);
  all[std::string(label)] = to_json(state);
  return write_json_file(file, all);
}

}  // namespace cv
