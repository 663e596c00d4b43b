# Debian's hardening flags, as a Debian package build takes them: dpkg-buildflags with every
# hardening feature on (DEB_BUILD_MAINT_OPTIONS=hardening=+all), asked at configure time. They
# give the stack protector, format-string checks, _FORTIFY_SOURCE and a relocation table made
# read-only (relro) once every symbol is bound at start (bindnow). Debian's gcc makes
# position-independent executables by default, which is why dpkg-buildflags adds nothing for PIE;
# the package check reads all of these back from the packaged binary.
#
# Left out of what dpkg-buildflags gives: -O and -g, which CMAKE_BUILD_TYPE chooses, so a Debug
# build stays unoptimised. _FORTIFY_SOURCE is taken only in an optimised build without
# sanitizers: glibc refuses to fortify without optimisation (a warning, an error in CI), and its
# checked copies of memcpy and the like would stand between AddressSanitizer and the accesses it
# checks. Korvane has no C sources, so CFLAGS has nothing to give.
#
# Sets KORVANE_HARDENING_COMPILE_OPTIONS and KORVANE_HARDENING_LINK_OPTIONS, which
# korvane_target_settings gives every target.
option(KORVANE_HARDENING "Build with Debian's hardening flags from dpkg-buildflags" ON)

# The flags dpkg-buildflags gives for `variable` (CXXFLAGS, CPPFLAGS, LDFLAGS), as a list. Run in
# the source folder, so that its -ffile-prefix-map names the source folder as ".".
function(korvane_dpkg_buildflags variable out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            dpkg-buildflags --get ${variable}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${variable} failed (${status}): install dpkg-dev "
                        "(make deps), or configure with -DKORVANE_HARDENING=OFF")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

set(KORVANE_HARDENING_COMPILE_OPTIONS "")
set(KORVANE_HARDENING_LINK_OPTIONS "")
if(KORVANE_HARDENING)
  korvane_dpkg_buildflags(CPPFLAGS cppflags)
  korvane_dpkg_buildflags(CXXFLAGS cxxflags)
  korvane_dpkg_buildflags(LDFLAGS ldflags)
  foreach(flag IN LISTS cppflags cxxflags)
    if(flag MATCHES "^-(O|g)")
      continue()
    elseif(flag MATCHES "^-D_FORTIFY_SOURCE")
      if(NOT KORVANE_SANITIZE)
        list(APPEND KORVANE_HARDENING_COMPILE_OPTIONS
             "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:${flag}>")
      endif()
    else()
      list(APPEND KORVANE_HARDENING_COMPILE_OPTIONS ${flag})
    endif()
  endforeach()
  set(KORVANE_HARDENING_LINK_OPTIONS ${ldflags})
  list(JOIN KORVANE_HARDENING_COMPILE_OPTIONS " " compile)
  list(JOIN KORVANE_HARDENING_LINK_OPTIONS " " link)
  message(STATUS "Hardening from dpkg-buildflags: ${compile} ${link}")
endif()
