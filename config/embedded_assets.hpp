#pragma once
// The web application and the page API scripts stored in the executable.
#include "src/platform/assets/asset_table.hpp"

namespace cv {

// Generated at build time from dist/ and src/platform/assets/js/.
const AssetTable& embedded_assets();
const PageApiScripts& embedded_page_api_scripts();

}  // namespace cv
