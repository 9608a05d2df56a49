# The web build's third-party libraries, under the names the native CMake finds them by, so the
# module folders link the same targets on both: Box2D and Bullet compiled for wasm from Debian's
# source packages (fetched into the build folder when configuring, built with the project), the
# header-only libraries from the system's headers through a narrow include folder, and GL as
# Emscripten's WebGL 2. Included by the top-level CMakeLists.txt when the toolchain is Emscripten.

include(ExternalProject)

set(VORNIK_WEB_DEPS ${CMAKE_BINARY_DIR}/_deps)
set(VORNIK_WEB_BOX2D_VERSION 2.4.1)
set(VORNIK_WEB_BULLET_VERSION 3.24)

# Only the headers the program includes, copied from the system's: all of /usr/include would let
# the host's C library and platform headers shadow Emscripten's.
set(VORNIK_WEB_INCLUDE_DIR ${VORNIK_WEB_DEPS}/include)
foreach(header_dir nlohmann glm stb)
  if(NOT IS_DIRECTORY /usr/include/${header_dir})
    message(FATAL_ERROR "/usr/include/${header_dir} is missing: run scripts/setup")
  endif()
  file(COPY /usr/include/${header_dir} DESTINATION ${VORNIK_WEB_INCLUDE_DIR})
endforeach()
# Every target reaches glm without naming it, as natively where it sits in /usr/include; the
# folder of the build's own shims of standard headers comes first.
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web/include ${VORNIK_WEB_INCLUDE_DIR})
# Its clang finds the coroutine traits through <experimental/coroutine> and says so at each
# coroutine; nothing of ours can change that.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# C++ exceptions are thrown and caught as natively (Emscripten's default turns a throw into an
# abort). A routine awaiting another resumes it by a tail call, which clang can only emit for
# wasm with the tail-call feature: browsers have it since 2023 (Chrome 112, Firefox 121).
add_compile_options(-fwasm-exceptions -mtail-call)
add_link_options(-fwasm-exceptions -mtail-call)
# Its clang 14 turns an ordinary call in tail position into a return_call even when an argument
# is passed by value in memory (std::span, std::optional, std::string_view...): the copy is made
# in the caller's stack frame, which the return_call frees before the callee reads it, so the
# callee reads what its own frame wrote there (docs/web.md, Building). Only the tail calls a
# coroutine's resumption needs (musttail, which never passes such arguments) are kept.
add_compile_options(-fno-optimize-sibling-calls)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
file(STRINGS /usr/include/nlohmann/json.hpp json_version_lines
     REGEX "#define NLOHMANN_JSON_VERSION_(MAJOR|MINOR|PATCH) ")
string(REGEX REPLACE "[^0-9;]|#define NLOHMANN_JSON_VERSION_(MAJOR|MINOR|PATCH) " ""
                     json_version "${json_version_lines}")
string(REPLACE ";" "." VORNIK_WEB_NLOHMANN_JSON_VERSION "${json_version}")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${VORNIK_WEB_INCLUDE_DIR})

# stb's implementations, which natively are Debian's libstb; pkg-config reads a stb.pc of the
# build's own, so pkg_check_modules(STB ... stb) names the narrow folder, not the system's.
add_library(vornik_web_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/web/stb_implementation.c)
target_include_directories(vornik_web_stb SYSTEM PUBLIC ${VORNIK_WEB_INCLUDE_DIR}/stb)
target_compile_options(vornik_web_stb PRIVATE -w)
add_library(PkgConfig::STB ALIAS vornik_web_stb)
file(WRITE ${VORNIK_WEB_DEPS}/pkgconfig/stb.pc
     "Name: stb\nDescription: stb headers for the web build\nVersion: 0.0\n"
     "Cflags: -I${VORNIK_WEB_INCLUDE_DIR}/stb\n")
set(ENV{PKG_CONFIG_LIBDIR} ${VORNIK_WEB_DEPS}/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# WebGL 2 for OpenGL::GL; GLEW has nothing to load in a browser.
add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)
set_target_properties(OpenGL::GL PROPERTIES
  INTERFACE_LINK_OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
add_library(GLEW::GLEW INTERFACE IMPORTED GLOBAL)

# vornik_web_source(<package> <upstream version> <folder variable>): Debian's source package
# unpacked into the build folder (apt-get source), once per build folder.
function(vornik_web_source package upstream result)
  set(destination ${VORNIK_WEB_DEPS}/src/${package})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DPACKAGE=${package} -DUPSTREAM=${upstream}
            -DDESTINATION=${destination} -DWORK=${VORNIK_WEB_DEPS}/fetch/${package}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/web/fetch_debian_source.cmake
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The web build could not fetch ${package}'s source (see above)")
  endif()
  set(${result} ${destination} PARENT_SCOPE)
endfunction()

# Settings both libraries are built with: the same compiler and optimisation as ours.
set(vornik_web_external_args
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER}
    -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER})

# ExternalProject_Add runs in the generator's build, in parallel with ours; the libraries it
# names as byproducts are what our links wait for.
vornik_web_source(box2d ${VORNIK_WEB_BOX2D_VERSION} box2d_source)
set(box2d_build ${VORNIK_WEB_DEPS}/build/box2d)
ExternalProject_Add(vornik_web_box2d_build
  SOURCE_DIR ${box2d_source}
  BINARY_DIR ${box2d_build}
  CMAKE_ARGS ${vornik_web_external_args} -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build . --target box2d
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${box2d_build}/bin/libbox2d.a)
add_library(vornik_web_box2d INTERFACE)
target_include_directories(vornik_web_box2d SYSTEM INTERFACE ${box2d_source}/include)
target_link_libraries(vornik_web_box2d INTERFACE ${box2d_build}/bin/libbox2d.a)
add_dependencies(vornik_web_box2d vornik_web_box2d_build)
add_library(box2d::box2d ALIAS vornik_web_box2d)
set(box2d_DIR ${CMAKE_CURRENT_LIST_DIR}/web/config/box2d CACHE PATH "" FORCE)

# Bullet in single precision, as Debian's libbullet-dev: only the three libraries we link.
vornik_web_source(bullet ${VORNIK_WEB_BULLET_VERSION} bullet_source)
set(bullet_build ${VORNIK_WEB_DEPS}/build/bullet)
set(bullet_libraries BulletDynamics BulletCollision LinearMath)
set(bullet_byproducts "")
foreach(library IN LISTS bullet_libraries)
  list(APPEND bullet_byproducts ${bullet_build}/src/${library}/lib${library}.a)
endforeach()
ExternalProject_Add(vornik_web_bullet_build
  SOURCE_DIR ${bullet_source}
  BINARY_DIR ${bullet_build}
  CMAKE_ARGS ${vornik_web_external_args}
             -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF
             -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF
             -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
             -DBUILD_EGL=OFF -DINSTALL_LIBS=OFF -DINSTALL_CMAKE_FILES=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build . --target ${bullet_libraries}
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${bullet_byproducts})
foreach(library IN LISTS bullet_libraries)
  add_library(vornik_web_bullet_${library} INTERFACE)
  target_link_libraries(vornik_web_bullet_${library}
                        INTERFACE ${bullet_build}/src/${library}/lib${library}.a)
  add_dependencies(vornik_web_bullet_${library} vornik_web_bullet_build)
  add_library(vornik_web::${library} ALIAS vornik_web_bullet_${library})
endforeach()
set(VORNIK_WEB_BULLET_INCLUDE_DIR ${bullet_source}/src)

# Find modules of the web build first: they report the targets above as the packages found.
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/web/modules)
