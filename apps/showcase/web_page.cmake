# The page of the WebAssembly build, in build/<preset>/page: index.html (the page and its
# script), showcase.js and showcase.wasm (the program) and showcase.data (the assets folder at
# /assets and the labels' font where the desktop finds it).
set(VORNIK_WEB_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
set(vornik_web_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
if(NOT EXISTS ${vornik_web_font})
  message(FATAL_ERROR "${vornik_web_font} is missing (Debian's fonts-dejavu-core): run scripts/setup")
endif()

vornik_executable(showcase SOURCES web_main.cpp DEPS vornik::showcase_core vornik::platform_host_web)
set_target_properties(showcase PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${VORNIK_WEB_PAGE_DIR}
  SUFFIX ".js")
target_link_options(showcase PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['ccall','FS','addRunDependency','removeRunDependency']"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${vornik_web_font}@${vornik_web_font}")
# A changed asset is a new package.
file(GLOB_RECURSE vornik_web_assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET showcase APPEND PROPERTY LINK_DEPENDS ${vornik_web_assets})

add_custom_command(
  OUTPUT ${VORNIK_WEB_PAGE_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VORNIK_WEB_PAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html
          ${VORNIK_WEB_PAGE_DIR}/index.html
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html
  COMMENT "The web page")
add_custom_target(showcase_page ALL DEPENDS ${VORNIK_WEB_PAGE_DIR}/index.html)
add_dependencies(showcase showcase_page)
