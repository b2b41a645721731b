#pragma once
// A content security policy kept as its directives until it is written as a header.
#include <string>
#include <vector>

namespace cv {

// A content security policy as its directives, each a name and its sources.
struct PolicyDirective {
  std::string name;
  std::vector<std::string> sources;
};
using ContentPolicy = std::vector<PolicyDirective>;

// "name source source; name source": the header form.
std::string write_policy(const ContentPolicy& policy);

}  // namespace cv
