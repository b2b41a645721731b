/*
 * Declares the title handlers and the state they share, a store that the routes keep for the
 * service's life.
 */
#pragma once
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/titles/title_store.hpp"

namespace cv::service::titles {

struct Titles {
  TitleStore store;
};

cv::result<Reply> on_catalogue(Titles& titles, Call& call);
cv::result<Reply> on_mine(Titles& titles, Call& call);
cv::result<Reply> on_equip(Titles& titles, Call& call);

}  // namespace cv::service::titles
