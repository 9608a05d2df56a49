# The web build's OpenGL is the browser's WebGL 2 (OpenGL ES 3.0), which Emscripten's linker
# flags on OpenGL::GL bring in (VornikWeb.cmake).
include(FindPackageHandleStandardArgs)
set(OPENGL_FOUND TRUE)
set(OPENGL_opengl_FOUND TRUE)
find_package_handle_standard_args(OpenGL REQUIRED_VARS OPENGL_FOUND)
