# The web build has no GL loader to find: WebGL's entry points are linked in by Emscripten, and
# GLEW::GLEW is an empty target (VornikWeb.cmake) so the native CMake links unchanged.
include(FindPackageHandleStandardArgs)
set(GLEW_FOUND TRUE)
find_package_handle_standard_args(GLEW REQUIRED_VARS GLEW_FOUND)
