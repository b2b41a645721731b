#pragma once
// The nickname dictionary in the console: what GET /api/aliases answers, read and replaced whole.
#include "service/admin/content_state.hpp"

namespace cv::service::admin {

// -> {aliases: [{alias, target}]}
cv::result<Reply> on_aliases(Content& content, Call& call);
// {aliases: [{alias, target}]} -> {ok, count}
cv::result<Reply> on_write_aliases(Content& content, Call& call);

}  // namespace cv::service::admin
