#pragma once
// Each user's relic-page settings.
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/relics/profile_store.hpp"

namespace cv::service::relics {

// {settings: {key: value}}
cv::result<Reply> on_profile_state(ProfileStore& store, Call& call);
// {value} under one of the known keys -> the new state.
cv::result<Reply> on_put_setting(ProfileStore& store, Call& call);

}  // namespace cv::service::relics
