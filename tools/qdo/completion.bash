# SPDX-License-Identifier: GPL-3.0-or-later
# Tab completion for qdo in bash: commands, options and their values, columns, client and CSV files.

# Adds the folders and the files ending in .$1 that start with the word being completed.
_qdo_files() {
    local IFS=$'\n'
    compopt -o filenames 2>/dev/null
    COMPREPLY+=($(compgen -d -- "$cur") $(compgen -f -X "!*.$1" -- "$cur"))
}

_qdo() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local first=1
    COMPREPLY=()
    [[ ${COMP_WORDS[1]} == --wait ]] && first=3
    if ((COMP_CWORD < first)); then
        return 0 # the seconds to wait
    fi
    if ((COMP_CWORD == first)); then
        local words="list sort add delete find filter export import duplicates merge-identical"
        ((first == 1)) && words+=" --wait --help --version"
        COMPREPLY=($(compgen -W "$words" -- "$cur"))
        return 0
    fi
    local command=${COMP_WORDS[first]}
    case $prev in
    --encoding)
        if [[ $command == export ]]; then
            COMPREPLY=($(compgen -W "utf-8-bom utf-8 cp1251" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "auto utf-8 utf-16 cp1251 koi8-r cp866" -- "$cur"))
        fi
        return 0
        ;;
    --separator)
        local separators='\\; , tab' # the semicolon escaped, as the shell needs it
        [[ $command == import ]] && separators="auto $separators"
        COMPREPLY=($(compgen -W "$separators" -- "$cur"))
        return 0
        ;;
    --header)
        COMPREPLY=($(compgen -W "auto yes no" -- "$cur"))
        return 0
        ;;
    --by)
        COMPREPLY=($(compgen -W "number name account similar" -- "$cur"))
        return 0
        ;;
    -o)
        _qdo_files qdo
        return 0
        ;;
    esac
    if [[ $cur == -* ]]; then
        local options
        case $command in
        sort) options="-o" ;;
        export) options="--encoding --separator --no-header --keep-formulas" ;;
        import) options="--encoding --separator --header --skip-bad" ;;
        duplicates) options="--by" ;;
        esac
        # The help of the command stands alone after it.
        ((COMP_CWORD == first + 1)) && options+=" --help"
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return 0
    fi
    # Which argument of the command this is, options and their values left out.
    local i argument=0
    for ((i = first + 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
        -o | --encoding | --separator | --header | --by) ((i++)) ;;
        -?*) ;;
        *) ((argument++)) ;;
        esac
    done
    case $argument:$command in
    0:*) _qdo_files qdo ;;
    1:sort) COMPREPLY=($(compgen -W "0 1 2 3 4" -- "$cur")) ;;
    1:export | 1:import) _qdo_files csv ;;
    esac
    return 0
}

complete -F _qdo qdo
