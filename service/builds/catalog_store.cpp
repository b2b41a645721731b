/*
 * Stores catalogue entries as JSON bodies beside the few columns needed to find and sort them.
 * replace empties the tables, refills them and stamps the version in one transaction; the readers
 * select bodies, which array_of or one_of then parses. Filters look at the columns while replies
 * come from the body, so both must be written from the same entry, as insert_all does.
 */
#include "service/builds/catalog_store.hpp"

#include <string_view>
#include <tuple>
#include <vector>

#include "service/core/stored_json.hpp"

namespace cv::service::builds {
namespace {

using nlohmann::json;

// Names compared without case (SQLite lowers ASCII only, which is what English names need).
constexpr std::string_view name_holds = "(?2 = '' OR instr(lower(name_en), lower(?2)) > 0 OR instr(name_zh, ?2) > 0)";

// One body that does not parse fails the whole list, so a damaged entry is reported and not
// silently left out.
cv::result<json> array_of(const cv::result<std::vector<std::tuple<std::string>>>& rows) {
  if (!rows) return cv::fail(rows.error());
  json out = json::array();
  for (const auto& [body] : *rows) {
    auto entry = stored_json(body);
    if (!entry) return cv::fail(entry.error());
    out.push_back(std::move(*entry));
  }
  return out;
}

// Keeps three outcomes apart: a failed query or parse, no such row, and an entry.
cv::result<std::optional<json>> one_of(const cv::result<std::optional<std::string>>& body) {
  if (!body) return cv::fail(body.error());
  if (!*body) return std::optional<json>{};
  auto entry = stored_json(**body);
  if (!entry) return cv::fail(entry.error());
  return std::optional<json>{std::move(*entry)};
}

std::string text_of(const json& entry, const char* key) {
  const auto found = entry.find(key);
  return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

cv::status insert_all(Connection& conn, const json& catalog) {
  // One counter runs on through the three tables: after 3 mods, the first object gets 3. Readers
  // sort within one table, so the gaps do no harm and the file's order is kept.
  std::int64_t sort = 0;
  for (const auto& mod : catalog.at("mods")) {
    // Values are bound by position and must follow the table's column order. A missing text member
    // is stored as an empty string in its column, while the body keeps the entry as it was given.
    if (auto done =
            conn.exec("INSERT OR REPLACE INTO build_mods VALUES (?, ?, ?, ?, ?, ?)", text_of(mod, "unique_name"),
                      text_of(mod, "type"), text_of(mod, "name_en"), text_of(mod, "name_zh"), sort++, mod.dump());
        !done) {
      return done;
    }
  }
  for (const auto& object : catalog.at("objects")) {
    if (auto done = conn.exec("INSERT OR REPLACE INTO build_objects VALUES (?, ?, ?, ?, ?, ?)",
                              text_of(object, "unique_name"), text_of(object, "category"), text_of(object, "name_en"),
                              text_of(object, "name_zh"), sort++, object.dump());
        !done) {
      return done;
    }
  }
  for (const auto& entry : catalog.at("helminth")) {
    // Unlike the two inserts above, this one does not replace an earlier row. helminth_entry picks
    // the lowest sort, so the first in the file answers for an ability listed twice.
    if (auto done = conn.exec("INSERT INTO build_helminth (sort, ability, body) VALUES (?, ?, ?)", sort++,
                              text_of(entry.at("ability"), "unique"), entry.dump());
        !done) {
      return done;
    }
  }
  // Stamped after the entries have gone in; the fixed 1 is the row that version reads back.
  return conn.exec("INSERT OR REPLACE INTO build_catalog_stamp (only, version) VALUES (1, ?)",
                   text_of(catalog, "version"));
}

}  // namespace

cv::result<std::optional<std::string>> CatalogStore::version() {
  return db_.with([](Connection& conn) {
    return conn.value<std::string>("SELECT version FROM build_catalog_stamp WHERE only = 1");
  });
}

cv::status CatalogStore::replace(const json& catalog) {
  return db_.with([&](Connection& conn) {
    return conn.transaction([&]() -> cv::status {
      // SQL cannot bind a table name as a parameter, so the names are joined in from this fixed
      // list.
      for (auto table : {"build_mods", "build_objects", "build_helminth"}) {
        if (auto cleared = conn.exec(std::string("DELETE FROM ") + table); !cleared) return cleared;
      }
      // at() throws when a list or an entry's ability is missing. Catching it inside the callback
      // hands the transaction a failed status, as a failed statement would.
      try {
        return insert_all(conn, catalog);
      } catch (const json::exception& e) {
        return cv::fail(std::string("build catalogue: ") + e.what());
      }
    });
  });
}

cv::result<json> CatalogStore::mods(const std::string& type, const std::string& query, int limit) {
  return db_.with([&](Connection& conn) {
    // name_holds expects the query as ?2, which leaves ?1 for the type and ?3 for the limit.
    return array_of(conn.rows<std::tuple<std::string>>("SELECT body FROM build_mods WHERE (?1 = '' OR type = ?1) AND " +
                                                           std::string(name_holds) + " ORDER BY sort LIMIT ?3",
                                                       type, query, limit));
  });
}

// An empty category is no wildcard here, unlike an empty type in mods, and the list has no limit.
cv::result<json> CatalogStore::objects(const std::string& category, const std::string& query) {
  return db_.with([&](Connection& conn) {
    return array_of(conn.rows<std::tuple<std::string>>(
        "SELECT body FROM build_objects WHERE category = ?1 AND " + std::string(name_holds) + " ORDER BY sort",
        category, query));
  });
}

cv::result<json> CatalogStore::helminth() {
  return db_.with([](Connection& conn) {
    return array_of(conn.rows<std::tuple<std::string>>("SELECT body FROM build_helminth ORDER BY sort"));
  });
}

cv::result<std::optional<json>> CatalogStore::mod(const std::string& unique_name) {
  return db_.with([&](Connection& conn) {
    return one_of(conn.value<std::string>("SELECT body FROM build_mods WHERE unique_name = ?", unique_name));
  });
}

cv::result<std::optional<json>> CatalogStore::object(const std::string& unique_name) {
  return db_.with([&](Connection& conn) {
    return one_of(conn.value<std::string>("SELECT body FROM build_objects WHERE unique_name = ?", unique_name));
  });
}

cv::result<std::optional<json>> CatalogStore::helminth_entry(const std::string& ability_unique) {
  return db_.with([&](Connection& conn) {
    return one_of(conn.value<std::string>("SELECT body FROM build_helminth WHERE ability = ? ORDER BY sort LIMIT 1",
                                          ability_unique));
  });
}

}  // namespace cv::service::builds
