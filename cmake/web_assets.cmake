# Builds the web application into dist/ and packs it, with the page API scripts, into a
# generated source compiled into the shell.
file(GLOB_RECURSE WEB_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/*.ts ${CMAKE_SOURCE_DIR}/web/*.vue ${CMAKE_SOURCE_DIR}/web/*.html
  ${CMAKE_SOURCE_DIR}/web/*.css ${CMAKE_SOURCE_DIR}/web/public/*)
list(FILTER WEB_SOURCES EXCLUDE REGEX "\\.test\\.ts$")
set(WEB_STAMP ${CMAKE_BINARY_DIR}/web-build.stamp)
add_custom_command(
  OUTPUT ${WEB_STAMP}
  COMMAND npx vite build --logLevel warn
  COMMAND ${CMAKE_COMMAND} -E touch ${WEB_STAMP}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  DEPENDS ${WEB_SOURCES} ${CMAKE_SOURCE_DIR}/vite.config.ts ${CMAKE_SOURCE_DIR}/service/data/items_data.mjs
          ${CMAKE_SOURCE_DIR}/service/data/mod_catalog.mjs ${CMAKE_SOURCE_DIR}/service/data/riven_weapons.mjs
          ${CMAKE_SOURCE_DIR}/package-lock.json
  COMMENT "Building the web application into dist/"
  VERBATIM)

file(GLOB PAGE_API_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/assets/js/page_api_*.js)
list(SORT PAGE_API_SCRIPTS)
set(BRIDGE_SCRIPT ${CMAKE_SOURCE_DIR}/src/platform/assets/js/bridge.js)
set(EMBEDDED_ASSETS_CPP ${CMAKE_BINARY_DIR}/generated/embedded_assets.cpp)
add_custom_command(
  OUTPUT ${EMBEDDED_ASSETS_CPP}
  COMMAND asset_packer --dist ${CMAKE_SOURCE_DIR}/dist --bridge ${BRIDGE_SCRIPT}
          --out ${EMBEDDED_ASSETS_CPP} ${PAGE_API_SCRIPTS}
  DEPENDS asset_packer ${WEB_STAMP} ${PAGE_API_SCRIPTS} ${BRIDGE_SCRIPT}
  COMMENT "Packing dist/ and the page API scripts"
  VERBATIM)
