#pragma once
// Players' builds: list by scope, read, create, update, delete and like. Reading enforces the
// build's visibility; changing it needs its owner or an administrator.
#include "service/builds/build_store.hpp"
#include "service/builds/catalog_store.hpp"
#include "service/core/call.hpp"
#include "service/core/clock.hpp"
#include "service/core/reply.hpp"

namespace cv::service::builds {

struct Builds {
  BuildStore store;
  CatalogStore catalog;
  Clock& clock;
};

// ?scope=mine|friends|public&q&item&sort=new|hot&page -> {items, total}
cv::result<Reply> on_list(Builds& builds, Call& call);
// GET /api/builds/<code> -> the build; a visit by someone else counts a view.
cv::result<Reply> on_get(Builds& builds, Call& call);
// BuildInput -> {code}
cv::result<Reply> on_create(Builds& builds, Call& call);
cv::result<Reply> on_update(Builds& builds, Call& call);
cv::result<Reply> on_delete(Builds& builds, Call& call);
// A toggle -> {liked, likes}
cv::result<Reply> on_like(Builds& builds, Call& call);

}  // namespace cv::service::builds
