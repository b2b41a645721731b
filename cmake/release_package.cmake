# The desktop installer the service offers at /download/latest: the shell packed as a .tar.gz
# into build/release, beside the manifest the service reads (its version and file name).
set(RELEASE_DIR ${CMAKE_BINARY_DIR}/release)
set(RELEASE_FILE corvel-lab-${PROJECT_VERSION}-linux-x86_64.tar.gz)
set(RELEASE_STAGE ${CMAKE_BINARY_DIR}/release-stage/corvel-lab-${PROJECT_VERSION})
# The packing step runs inside the stage folder, which must exist before its first run.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/release-stage)
file(WRITE ${RELEASE_DIR}/release.json "{\"version\": \"${PROJECT_VERSION}\", \"fileName\": \"${RELEASE_FILE}\"}\n")
add_custom_command(
  OUTPUT ${RELEASE_DIR}/${RELEASE_FILE}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${RELEASE_STAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${RELEASE_STAGE}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:corvel-lab> ${RELEASE_STAGE}/
  COMMAND ${CMAKE_COMMAND} -E tar czf ${RELEASE_DIR}/${RELEASE_FILE} corvel-lab-${PROJECT_VERSION}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/release-stage
  DEPENDS corvel-lab
  COMMENT "Packing the shell into ${RELEASE_FILE}"
  VERBATIM)
add_custom_target(release_package ALL DEPENDS ${RELEASE_DIR}/${RELEASE_FILE})
