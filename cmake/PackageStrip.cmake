# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged files before it makes the package: strips the programs as dh_strip
# does, with the compiler's .comment and the bare .note section too (.note.gnu.build-id stays),
# and qdo's translation module as dh_strip strips a shared library.
function(quendo_strip pattern)
    file(GLOB files "${CPACK_TEMPORARY_DIRECTORY}/${pattern}")
    foreach(file IN LISTS files)
        execute_process(
            COMMAND ${CPACK_QUENDO_STRIP} ${ARGN} --remove-section=.comment --remove-section=.note
                    ${file}
            COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endfunction()
quendo_strip("usr/bin/*")
quendo_strip("usr/lib/quendo/qdo/*.so" --strip-unneeded)
