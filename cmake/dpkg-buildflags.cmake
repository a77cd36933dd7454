# -DLIBRATION_DPKG_BUILDFLAGS=ON: the compiler and linker flags Debian builds its packages with,
# as dpkg-buildflags gives them with every hardening feature on (fortified functions, stack
# protector, read-only relocations, immediate binding; PIE is the compiler's default). For the
# build that makes the .deb; CMake reads CXXFLAGS and LDFLAGS only on the first configure, and
# not CPPFLAGS at all, so they are asked for here.
option(LIBRATION_DPKG_BUILDFLAGS "Compile and link with Debian's hardening flags (dpkg-buildflags)" OFF)
if(LIBRATION_DPKG_BUILDFLAGS)
  find_program(LIBRATION_DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags REQUIRED)
  foreach(libration_kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND "${CMAKE_COMMAND}" -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              "${LIBRATION_DPKG_BUILDFLAGS_PROGRAM}" --get ${libration_kind}
      OUTPUT_VARIABLE libration_flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(libration_flags UNIX_COMMAND "${libration_flags}")
    if(libration_kind STREQUAL "LDFLAGS")
      add_link_options(${libration_flags})
    else()
      add_compile_options(${libration_flags})
    endif()
  endforeach()
  # The position-independent executables Debian builds.
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
endif()
