#pragma once
// The warframes a custom room's seats can ask for, from the pinned game data.
#include <nlohmann/json.hpp>

#include "service/core/call.hpp"
#include "service/core/reply.hpp"

namespace cv::service::team {

// [{name}], the same for everyone, so it is made once.
nlohmann::json warframe_list();
// {data: [{name}]}
cv::result<Reply> on_warframes(const nlohmann::json& list, Call& call);

}  // namespace cv::service::team
