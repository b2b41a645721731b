#pragma once
// The build catalogue as the editor reads it: mods by cell type, objects by category, the
// Helminth pool, and mod pictures.
#include "service/builds/catalog_store.hpp"
#include "service/core/call.hpp"
#include "service/core/exchange.hpp"
#include "service/core/reply.hpp"

namespace cv::service::builds {

// ?type&q&limit (default 50, at most 200) -> [ModCatalogEntry]
cv::result<Reply> on_catalog(CatalogStore& catalog, Call& call);
// ?category&q -> [BuildObject]
cv::result<Reply> on_objects(CatalogStore& catalog, Call& call);
// -> [HelminthEntry]
cv::result<Reply> on_helminth(CatalogStore& catalog, Call& call);
// ?src=<a catalogue entry's icon key> -> a picture drawn here. The game data package ships no
// images, and the service never fetches what a client names: an unknown key is a 404.
HttpAnswer mod_icon(CatalogStore& catalog, const Call& call);

}  // namespace cv::service::builds
