#pragma once
// The program's identity towards the desktop: needed before the configuration is built
// (process name, single-instance name, key store, profile move, log file).
#include "src/platform/system/app_identity.hpp"

namespace cv {

AppIdentity app_identity();

}  // namespace cv
