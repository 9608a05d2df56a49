# The web build's nlohmann-json: Debian's header-only package through the build's narrow include
# folder (VornikWeb.cmake), as the target the system's config file defines.
include(FindPackageHandleStandardArgs)
set(nlohmann_json_VERSION ${VORNIK_WEB_NLOHMANN_JSON_VERSION})
find_package_handle_standard_args(nlohmann_json REQUIRED_VARS VORNIK_WEB_INCLUDE_DIR
                                  VERSION_VAR nlohmann_json_VERSION)
