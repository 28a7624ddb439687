# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged files before it makes the package: strips the programs as dh_strip
# does, with the compiler's .comment and the bare .note section too (.note.gnu.build-id stays),
# and qdo's translation module as dh_strip strips a shared library.
file(GLOB programs "${CPACK_TEMPORARY_DIRECTORY}/usr/bin/*")
file(GLOB modules "${CPACK_TEMPORARY_DIRECTORY}/usr/lib/quendo/*.so")
foreach(program IN LISTS programs modules)
    set(unneeded)
    if(program IN_LIST modules)
        set(unneeded --strip-unneeded)
    endif()
    execute_process(
        COMMAND ${CPACK_QUENDO_STRIP} ${unneeded} --remove-section=.comment --remove-section=.note
                ${program}
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
