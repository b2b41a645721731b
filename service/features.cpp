/*
 * Lists the features as rows of function pointers and gathers their schemas from that list. The
 * row order is the order in which all_schemas returns them, after the core's, so moving a row
 * changes more than the look of the table. A new feature needs its header included and a row
 * placed after those it depends on.
 */
#include "service/features.hpp"

#include "service/account/feature.hpp"
#include "service/admin/content_feature.hpp"
#include "service/admin/feature.hpp"
#include "service/builds/feature.hpp"
#include "service/announce/feature.hpp"
#include "service/credit/feature.hpp"
#include "service/feedback/feature.hpp"
#include "service/inventory/feature.hpp"
#include "service/moderation/feature.hpp"
#include "service/overview/feature.hpp"
#include "service/relics/feature.hpp"
#include "service/riven/feature.hpp"
#include "service/social/feature.hpp"
#include "service/team/feature.hpp"
#include "service/titles/feature.hpp"
#include "service/trade/feature.hpp"
#include "service/world/feature.hpp"

namespace cv::service {
namespace {

// The columns are schema, routes and start hook. The last two may be null and need a test before a
// call, but all_schemas calls the first untested, so every row must have one. The admin feature
// fills two rows, its content part having a schema and routes of its own.
constexpr Feature in_dependency_order[] = {
    {account::schema, account::register_routes, account::start},
    {credit::schema, nullptr, nullptr},
    {titles::schema, titles::register_routes, nullptr},
    {relics::schema, relics::register_routes, relics::start},
    {inventory::schema, inventory::register_routes, nullptr},
    {team::schema, team::register_routes, nullptr},
    {social::schema, social::register_routes, nullptr},
    {trade::schema, trade::register_routes, nullptr},
    {riven::schema, riven::register_routes, nullptr},
    {builds::schema, builds::register_routes, builds::start},
    {world::schema, world::register_routes, nullptr},
    {moderation::schema, moderation::register_routes, nullptr},
    {overview::schema, overview::register_routes, nullptr},
    {feedback::schema, feedback::register_routes, nullptr},
    {announce::schema, announce::register_routes, nullptr},
    {admin::schema, admin::register_routes, nullptr},
    {admin::content_schema, admin::register_content_routes, nullptr},
};

}  // namespace

std::span<const Feature> features() {
  // The table has static storage, so the span stays valid for the life of the program.
  return in_dependency_order;
}

std::vector<FeatureSchema> all_schemas() {
  // With the 17 rows above, the result holds 18 schemas.
  std::vector<FeatureSchema> schemas{core_schema()};
  for (const auto& feature : features()) schemas.push_back(feature.schema());
  return schemas;
}

}  // namespace cv::service
