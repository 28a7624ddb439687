# SPDX-License-Identifier: GPL-3.0-or-later
# Compresses files at build time as Debian wants them: best compression, and no file name or time
# stamp inside, so that the same text always gives the same bytes.
# quendo_gzip(TARGET INPUT OUTPUT [INPUT OUTPUT]...) makes TARGET, built by default, that makes
# each OUTPUT from its INPUT.
function(quendo_gzip target)
    set(outputs "")
    set(pairs ${ARGN})
    while(pairs)
        list(POP_FRONT pairs input output)
        add_custom_command(
            OUTPUT ${output}
            COMMAND sh -c "gzip -9nc \"$1\" >\"$2\"" sh ${input} ${output}
            DEPENDS ${input}
            VERBATIM)
        list(APPEND outputs ${output})
    endwhile()
    add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
