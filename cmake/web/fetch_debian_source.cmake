# Unpacks a Debian source package into DESTINATION with `apt-get source`, once: the third-party
# sources the web build compiles are fetched at build time, never kept in the repository.
#   cmake -DPACKAGE=box2d -DUPSTREAM=2.4.1 -DDESTINATION=<dir> -DWORK=<dir> -P fetch_debian_source.cmake
# UPSTREAM is the upstream version the build was written against; another one is refused, so a
# changed archive shows up as a clear error rather than as odd compile failures.
foreach(required PACKAGE UPSTREAM DESTINATION WORK)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "fetch_debian_source: ${required} is not set")
  endif()
endforeach()
if(EXISTS "${DESTINATION}/.vornik-fetched")
  return()
endif()

find_program(APT_GET apt-get)
find_program(DPKG_SOURCE dpkg-source)
if(NOT APT_GET OR NOT DPKG_SOURCE)
  message(FATAL_ERROR "The web build unpacks ${PACKAGE}'s Debian source package and needs apt-get "
                      "and dpkg-source (package dpkg-dev): run scripts/setup --web")
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${APT_GET}" source -qq "${PACKAGE}"
                WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE result
                OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "apt-get source ${PACKAGE} failed (${result}). It needs a deb-src entry for "
                      "Debian's archive, which scripts/setup --web adds. Its output:\n${output}")
endif()

file(GLOB unpacked LIST_DIRECTORIES true "${WORK}/${PACKAGE}-*")
list(FILTER unpacked EXCLUDE REGEX "\\.(tar\\..*|dsc)$")
list(LENGTH unpacked count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "apt-get source ${PACKAGE} left ${count} folders in ${WORK}, expected one")
endif()
get_filename_component(name "${unpacked}" NAME)
string(REGEX REPLACE "^${PACKAGE}-" "" version "${name}")
string(REGEX REPLACE "[+~].*$" "" version "${version}")
if(NOT version STREQUAL UPSTREAM)
  message(FATAL_ERROR "Debian's ${PACKAGE} is version ${version}; the web build is made for "
                      "${UPSTREAM}, as the native build's Debian 12 package")
endif()

file(REMOVE_RECURSE "${DESTINATION}")
get_filename_component(parent "${DESTINATION}" DIRECTORY)
file(MAKE_DIRECTORY "${parent}")
file(RENAME "${unpacked}" "${DESTINATION}")
file(TOUCH "${DESTINATION}/.vornik-fetched")
file(REMOVE_RECURSE "${WORK}")
