#pragma once
// The note a penalised user finds in their notifications, pointing to their account page.
#include <cstdint>
#include <string>

#include "service/admin/penalty_terms.hpp"
#include "service/core/services.hpp"

namespace cv::service::admin {

// "禁赛（7 天）：<reason>", "封号（永久）：<reason>".
std::string penalty_notice_text(const PenaltyTerms& terms);

// Stores and pushes the notice; a notice that cannot be stored costs nothing of the decision.
void tell_penalised(Services& services, std::int64_t user_id, const PenaltyTerms& terms);

}  // namespace cv::service::admin
