# SPDX-License-Identifier: GPL-3.0-or-later
# A release build takes Debian's hardened flags, as a Debian package build would: fortified
# string and memory functions, a strong stack protector, and a read-only relocation table bound at
# start-up. Release's own -O3 -DNDEBUG come after them on the command line, so -O3 holds.
# Sanitizer builds keep their own flags: the fortified functions would hide faults from ASan.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Release" OR QUENDO_SANITIZE)
    return()
endif()
find_program(QUENDO_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT QUENDO_DPKG_BUILDFLAGS)
    message(WARNING "dpkg-buildflags not found: the release build is not hardened")
    return()
endif()

function(quendo_deb_flags name result)
    # Run in the source folder, so that -ffile-prefix-map maps it to ".".
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${QUENDO_DPKG_BUILDFLAGS} --get ${name}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    set(${result} "${flags}" PARENT_SCOPE)
endfunction()

# CMake has no preprocessor flags of its own; the compiler gets them, as debhelper does it.
quendo_deb_flags(CPPFLAGS cppflags)
quendo_deb_flags(CXXFLAGS cxxflags)
quendo_deb_flags(LDFLAGS ldflags)
string(PREPEND CMAKE_CXX_FLAGS "${cxxflags} ${cppflags} ")
foreach(kind IN ITEMS EXE SHARED MODULE)
    string(PREPEND CMAKE_${kind}_LINKER_FLAGS "${ldflags} ")
endforeach()
