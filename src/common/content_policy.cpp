/*
 * Joins the directives in the order given; one without sources is written as its bare name.
 */
#include "src/common/content_policy.hpp"

namespace cv {

std::string write_policy(const ContentPolicy& policy) {
  std::string out;
  for (const auto& directive : policy) {
    if (!out.empty()) out += "; ";
    out += directive.name;
    for (const auto& source : directive.sources) out += " " + source;
  }
  return out;
}

}  // namespace cv
