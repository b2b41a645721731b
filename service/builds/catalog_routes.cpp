/*
 * Answers catalogue requests by turning query parameters into CatalogStore lookups and the JSON
 * they return into replies. The three list handlers pass a store error upwards, while the picture
 * handler builds its whole answer itself, errors included.
 */
#include "service/builds/catalog_routes.hpp"

#include "service/builds/errors.hpp"
#include "service/builds/mod_picture.hpp"
#include "service/core/json_reply.hpp"
#include "service/core/request.hpp"

namespace cv::service::builds {

cv::result<Reply> on_catalog(CatalogStore& catalog, Call& call) {
  auto mods = catalog.mods(call.query("type").value_or(""), std::string(trim(call.query("q").value_or(""))),
                           int_param(call, "limit", 50, 1, 200));
  if (!mods) return cv::fail(mods.error());
  return Reply(*mods);
}

cv::result<Reply> on_objects(CatalogStore& catalog, Call& call) {
  auto objects =
      catalog.objects(call.query("category").value_or("warframe"), std::string(trim(call.query("q").value_or(""))));
  if (!objects) return cv::fail(objects.error());
  return Reply(*objects);
}

cv::result<Reply> on_helminth(CatalogStore& catalog, Call&) {
  auto pool = catalog.helminth();
  if (!pool) return cv::fail(pool.error());
  return Reply(*pool);
}

HttpAnswer mod_icon(CatalogStore& catalog, const Call& call) {
  auto mod = catalog.mod(call.query("src").value_or(""));
  if (!mod) return internal_error("mod icon: " + mod.error());
  if (!*mod) return json_answer(Reply(Refusal{404, std::string(errors::unknown_icon), "没有这张图"}));
  HttpAnswer answer;
  // A browser may reuse the picture for a day (86400 seconds), and nosniff holds it to the
  // declared type.
  answer.headers = {{"Content-Type", "image/svg+xml"},
                    {"Cache-Control", "public, max-age=86400"},
                    {"X-Content-Type-Options", "nosniff"}};
  // Rarity and polarity are the only inputs, so nothing else in an entry affects its picture. A
  // missing member is passed as an empty string.
  answer.body = mod_picture((**mod).value("rarity", ""), (**mod).value("polarity", ""));
  return answer;
}

}  // namespace cv::service::builds
