#pragma once
// The compiled-in configuration: everything the shell knows about itself before it reads
// the environment, gathered once at start-up into one immutable record.
#include <string>
#include <string_view>

#include "src/platform/app_context.hpp"

namespace cv {

// Origins the build was configured with; the service origin is empty unless set.
std::string built_in_service_origin();

// The stored pages' content policy. `service`: the built-in service origin (may be empty);
// `configured`: the service origin the shell talks to at run time, the service as well.
ContentPolicy production_policy(std::string_view service, std::string_view configured);

// `settings`: read from the environment at start. `http_origin`: the service origin the
// shell talks to at run time (see `web_url`).
AppContext build_app_context(const AssetTable& assets, const PageApiScripts& scripts, Settings settings,
                             std::string_view http_origin);

}  // namespace cv
