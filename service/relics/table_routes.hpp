#pragma once
// The drop table and the market catalogue: answers built from the seed's tables once and kept
// (see answer_cache.hpp); and the nicknames, which staff may change at any time, read afresh.
#include <memory>

#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/relics/answer_cache.hpp"
#include "service/relics/relic_store.hpp"

namespace cv::service::relics {

// One path's kept answer and how to build it.
struct KeptTable {
  KeptTable(std::shared_ptr<RelicStore> s, cv::result<std::string> (*b)(RelicStore&)) : store(std::move(s)), build(b) {}

  std::shared_ptr<RelicStore> store;
  cv::result<std::string> (*build)(RelicStore&);
  AnswerCache cache;
};

// {status, fetchedAt, data: Relic list}
cv::result<std::string> relic_table_text(RelicStore& store);
// {count, status, fetchedAt, error, items}
cv::result<std::string> catalog_text(RelicStore& store);
cv::result<Reply> on_kept_table(KeptTable& table, Call& call);
// {aliases: [{alias, target}]}
cv::result<Reply> on_aliases(RelicStore& store, Call& call);

}  // namespace cv::service::relics
