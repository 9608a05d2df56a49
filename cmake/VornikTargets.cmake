# Whether a folder of the tree (a module, or a test or benchmark folder mirroring one) is part of
# this build under VORNIK_ONLY and VORNIK_EXCLUDE.
function(vornik_module_selected path result)
  foreach(excluded IN LISTS VORNIK_EXCLUDE)
    string(FIND "${path}/" "${excluded}/" at)
    if(at EQUAL 0)
      set(${result} FALSE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  if(NOT VORNIK_ONLY)
    set(${result} TRUE PARENT_SCOPE)
    return()
  endif()
  foreach(only IN LISTS VORNIK_ONLY)
    string(FIND "${path}/" "${only}/" at)
    if(at EQUAL 0)
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} FALSE PARENT_SCOPE)
endfunction()

# vornik_check_modules(<modules>): fails the configure step, naming the culprit, when a listed
# module has no CMakeLists.txt, when a folder of the source tree that has one is not listed (a
# module that would never build), or when VORNIK_ONLY or VORNIK_EXCLUDE name a folder that is no
# listed module nor a folder holding some.
function(vornik_check_modules modules)
  foreach(module IN LISTS modules)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${module}/CMakeLists.txt)
      message(FATAL_ERROR "module ${module}: ${module}/CMakeLists.txt is missing (a typo in "
                          "VORNIK_MODULES, or a file not checked in?)")
    endif()
  endforeach()
  # Source folders only: tests/, bench/ and fuzz/ mirror them and are added on their own.
  # GLOB_RECURSE matches the name in every folder below each of these.
  file(GLOB_RECURSE found RELATIVE ${PROJECT_SOURCE_DIR}
       ${PROJECT_SOURCE_DIR}/apps/CMakeLists.txt ${PROJECT_SOURCE_DIR}/demos/CMakeLists.txt
       ${PROJECT_SOURCE_DIR}/native/CMakeLists.txt ${PROJECT_SOURCE_DIR}/platform/CMakeLists.txt
       ${PROJECT_SOURCE_DIR}/playback/CMakeLists.txt ${PROJECT_SOURCE_DIR}/report/CMakeLists.txt
       ${PROJECT_SOURCE_DIR}/runner/CMakeLists.txt)
  foreach(file IN LISTS found)
    get_filename_component(folder ${file} DIRECTORY)
    if(NOT folder IN_LIST modules)
      message(FATAL_ERROR "${folder} has a CMakeLists.txt but is not in VORNIK_MODULES, so it "
                          "would never be built; add it to the list in the top CMakeLists.txt")
    endif()
  endforeach()
  foreach(setting IN ITEMS VORNIK_ONLY VORNIK_EXCLUDE)
    foreach(named IN LISTS ${setting})
      set(known FALSE)
      foreach(module IN LISTS modules)
        string(FIND "${module}/" "${named}/" at)
        if(at EQUAL 0)
          set(known TRUE)
        endif()
      endforeach()
      if(NOT known)
        message(FATAL_ERROR "${setting} names '${named}', which is no module folder nor a folder "
                            "holding one")
      endif()
    endforeach()
  endforeach()
endfunction()

# Helpers that give every target of the project the same shape: C++20, the repository root as
# include root (headers are included as "platform/log/log.h"), zero warnings, optional sanitizers.

function(vornik_target_defaults target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # GCC 12 warns of overlapping copies inside std::string's own operator+ once it inlines it at
  # -O2 and above, in code that copies nothing that overlaps; the warning says nothing about
  # ours there, so it is off for that compiler.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(VORNIK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(VORNIK_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(VORNIK_FUZZ)
    # Coverage for libFuzzer everywhere; undefined behaviour stops the run, so it counts as found.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                           -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# vornik_library(<name> [SHARED] SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# Defines the target <name> and the alias vornik::<name>.
function(vornik_library name)
  cmake_parse_arguments(ARG "SHARED" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
  elseif(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
  else()
    add_library(${name} INTERFACE)
  endif()
  add_library(vornik::${name} ALIAS ${name})
  if(ARG_SOURCES)
    vornik_target_defaults(${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# vornik_executable(<name> SOURCES ... [DEPS ...])
function(vornik_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  vornik_target_defaults(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# vornik_test(<name> SOURCES ... [DEPS ...] [LABELS ...] [WHOLE])
# A GoogleTest program whose cases are registered with CTest one by one (label "unit" unless
# given). WHOLE registers the program as one CTest test instead, for suites that must share one
# process (one JVM per process).
function(vornik_test name)
  cmake_parse_arguments(ARG "WHOLE" "" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  vornik_target_defaults(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE VORNIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Under the sanitizers, the window's system libraries (SDL unloads some of them before the
  # leak check runs, so no suppression can name them) are left out of leak detection.
  # Tests never add to the developer's own analytics file.
  set(environment ENVIRONMENT_MODIFICATION "VORNIK_ANALYTICS=set:off")
  if(VORNIK_SANITIZE AND "gui" IN_LIST ARG_LABELS)
    list(APPEND environment ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
  if(ARG_WHOLE)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" ${environment})
  else()
    # Parameter values stay out of test names: printed records carry addresses, which would
    # make names change from one build to the next.
    gtest_discover_tests(${name} NO_PRETTY_VALUES PROPERTIES LABELS "${ARG_LABELS}"
                         ${environment} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# vornik_benchmark(<name> SOURCES ... [DEPS ...])
function(vornik_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  vornik_target_defaults(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE VORNIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# Adds every folder below the current one that has a CMakeLists.txt (tests and benchmarks mirror
# the source tree that way), honouring VORNIK_ONLY. Those folders never add subdirectories.
function(vornik_add_mirror_folders)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list_file IN LISTS lists)
    get_filename_component(dir ${list_file} DIRECTORY)
    file(RELATIVE_PATH relative ${CMAKE_CURRENT_SOURCE_DIR} ${dir})
    vornik_module_selected(${relative} selected)
    if(selected)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
