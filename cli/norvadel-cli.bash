# Bash completion of norvadel-cli: its commands, each command's options, and file or folder names
# where an option or a command takes one. Installed where bash-completion loads it on demand.

_norvadel_cli()
{
    local cur="${COMP_WORDS[COMP_CWORD]}"
    local prev="${COMP_WORDS[COMP_CWORD-1]}"
    local command="" subcommand="" i
    for ((i = 1; i < COMP_CWORD; i++)); do
        case "${COMP_WORDS[i]}" in
            -*) ;;
            *)
                if [[ -z "$command" ]]; then
                    command="${COMP_WORDS[i]}"
                elif [[ -z "$subcommand" ]]; then
                    subcommand="${COMP_WORDS[i]}"
                fi
                ;;
        esac
    done
    COMPREPLY=()

    if [[ -z "$command" ]]; then
        COMPREPLY=($(compgen -W "check import prizes stats inx crypt --help --version" -- "$cur"))
        return
    fi

    case "$command" in
        check | prizes | stats)
            # The options that take a file name, then every option of the command.
            local files options
            case "$command" in
                check)
                    files="--contests --bets --out"
                    options="--contests --last --bets --out --levels --help"
                    ;;
                prizes)
                    files="--contests --bets --prices"
                    options="--contests --bets --last --summary --prices --help"
                    ;;
                stats)
                    files="--contests"
                    options="--contests --last --help"
                    ;;
            esac
            if [[ " $files " == *" $prev "* ]]; then
                COMPREPLY=($(compgen -f -- "$cur"))
                compopt -o filenames 2>/dev/null
                return
            fi
            [[ "$prev" == --last || "$prev" == --levels ]] && return
            if [[ "$cur" == -* ]]; then
                COMPREPLY=($(compgen -W "$options" -- "$cur"))
            fi
            ;;
        import)
            if [[ "$prev" == --data-folder ]]; then
                COMPREPLY=($(compgen -d -- "$cur"))
                compopt -o filenames 2>/dev/null
            elif [[ "$cur" == -* ]]; then
                COMPREPLY=($(compgen -W "--data-folder --help" -- "$cur"))
            else
                COMPREPLY=($(compgen -f -- "$cur"))
                compopt -o filenames 2>/dev/null
            fi
            ;;
        inx)
            if [[ -z "$subcommand" ]]; then
                COMPREPLY=($(compgen -W "resave dump --help" -- "$cur"))
            elif [[ "$prev" == --key ]]; then
                return
            elif [[ "$cur" == -* && "$subcommand" == dump ]]; then
                COMPREPLY=($(compgen -W "--key --help" -- "$cur"))
            else
                COMPREPLY=($(compgen -f -- "$cur"))
                compopt -o filenames 2>/dev/null
            fi
            ;;
        crypt)
            if [[ -z "$subcommand" ]]; then
                COMPREPLY=($(compgen -W "c d --help" -- "$cur"))
            fi
            ;;
    esac
}
complete -F _norvadel_cli norvadel-cli
