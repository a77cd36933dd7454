# Where the programs look for their data, fixed at configure time.
#
# Until an install prefix is given, the programs use the build tree's own files, so that
# scripts/run works at once: the planetary files in build/planets/ and the help text beside the
# program. Configured with -DCMAKE_INSTALL_PREFIX=PREFIX, they look in PREFIX/share/libration/
# instead, where `cmake --install` and the .deb put the files.
include(GNUInstallDirs)

# CMake tells only on the first run whether it chose the prefix itself; remember what it chose.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(LIBRATION_CHOSEN_PREFIX "${CMAKE_INSTALL_PREFIX}" CACHE INTERNAL "prefix CMake chose itself")
endif()
if(DEFINED CACHE{LIBRATION_CHOSEN_PREFIX} AND CMAKE_INSTALL_PREFIX STREQUAL "$CACHE{LIBRATION_CHOSEN_PREFIX}")
  set(LIBRATION_INSTALLED_LAYOUT OFF)
  set(libration_planet_dir "${CMAKE_BINARY_DIR}/planets/")
  set(LIBRATION_HELP_DIR "${CMAKE_BINARY_DIR}/bin/")
else()
  set(LIBRATION_INSTALLED_LAYOUT ON)
  set(LIBRATION_HELP_DIR "${CMAKE_INSTALL_FULL_DATADIR}/libration/")
  set(libration_planet_dir "${LIBRATION_HELP_DIR}planets/")
  # The program keeps only the first 80 characters of the directory name.
  string(LENGTH "${libration_planet_dir}" libration_length)
  if(libration_length GREATER 80)
    string(LENGTH "${CMAKE_INSTALL_PREFIX}" libration_prefix_length)
    math(EXPR libration_room "80 - (${libration_length} - ${libration_prefix_length})")
    message(FATAL_ERROR
      "The install prefix ${CMAKE_INSTALL_PREFIX} is too long: the planetary directory "
      "${libration_planet_dir} would have ${libration_length} characters, and the program "
      "reads at most 80. Choose a prefix of at most ${libration_room} characters.")
  endif()
endif()

# The fixed directory of PLANETS.NDX and PLANETS.DAT, baked into the program. It follows the
# prefix unless it was set by hand.
# (A PATH in the cache loses its trailing separator, so the two are compared without it.)
string(REGEX REPLACE "/$" "" libration_cached "$CACHE{PLANET_DATA_DIR}")
string(REGEX REPLACE "/$" "" libration_derived "$CACHE{LIBRATION_DERIVED_PLANET_DIR}")
if(NOT DEFINED CACHE{PLANET_DATA_DIR} OR libration_cached STREQUAL libration_derived)
  set(PLANET_DATA_DIR "${libration_planet_dir}" CACHE PATH
      "Directory of PLANETS.NDX and PLANETS.DAT (with its trailing separator)" FORCE)
endif()
set(LIBRATION_DERIVED_PLANET_DIR "${libration_planet_dir}" CACHE INTERNAL "")
if(NOT PLANET_DATA_DIR MATCHES "/$")
  set(PLANET_DATA_DIR "${PLANET_DATA_DIR}/")
endif()

# Where the build writes the planetary files: an installed program's directory is filled by the
# install, not by the build.
if(LIBRATION_INSTALLED_LAYOUT)
  set(LIBRATION_PLANET_BUILD_DIR "${CMAKE_BINARY_DIR}/planets/")
else()
  set(LIBRATION_PLANET_BUILD_DIR "${PLANET_DATA_DIR}")
endif()

if(LIBRATION_INSTALLED_LAYOUT AND LIBRATION_TESTS)
  message(WARNING
    "The programs of this build read their planetary files from ${PLANET_DATA_DIR}, which only "
    "cmake --install fills: the tests that run them fail before the install. Run the tests in "
    "a build configured without CMAKE_INSTALL_PREFIX (scripts/test), or with -DLIBRATION_TESTS=OFF "
    "here.")
endif()
