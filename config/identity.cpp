/*
 * Builds the same fixed identity on every call; the registration key ends in the id.
 */
#include "config/identity.hpp"

namespace cv {

AppIdentity app_identity() {
  return AppIdentity{
      .id = "com.corvel.lab",
      .display_name = "青梧工坊",
      .key_store_folder = "corvel-keys",
      .registration_key = "Software\\Classes\\AppUserModelId\\com.corvel.lab",
      .log_name = "corvel",
  };
}

}  // namespace cv
