# Bash completion for orbelune-cli: commands, their options, bank letters and .syx files.
_orbelune_cli() {
    local current previous command subcommand word
    current=${COMP_WORDS[COMP_CWORD]}
    previous=${COMP_WORDS[COMP_CWORD-1]}

    # After library or midi, a word is its command's own (midi's compare and
    # names, not the commands of the same name).
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        if [[ $command == library || $command == midi ]]; then
            case $word in
                add|remove|prune|find|similar|mark|marks|tags|set|sets|dupes|names|stats|check|ports|identify|receive|send|set|play|listen|capture|compare)
                    [[ -z $subcommand ]] && subcommand=$word ;;
            esac
            continue
        fi
        case $word in
            info|program|bank|extract|split|list|names|create|rename|arrange|show|edit|compare|dupes|similar|mutate|blend|library|midi)
                [[ -z $command ]] && command=$word ;;
        esac
    done

    case $previous in
        --bank|--as) mapfile -t COMPREPLY < <(compgen -W "A B C D E F G H" -- "${current^^}"); return ;;
        --channel) mapfile -t COMPREPLY < <(compgen -W "$(echo {1..16})" -- "$current"); return ;;
        --number|--position) return ;;
        -d|--directory) mapfile -t COMPREPLY < <(compgen -d -- "$current"); return ;;
        --name|--sound|--port|--timeout|--interval|--seconds|--count|--top|--max|--amount|--seed|--at|--steps|--tag|--untag|--note|--remove|--first|--last|--program|--set|--where|--move|--swap|--clear|--retries|--name-format) return ;;
        --category)
            local IFS=$'\n'
            mapfile -t COMPREPLY < <(compgen -W "$(printf '%s\n' None Bass Pad Lead Mono Poly Stab SFX Arp Seq Perc \
                Ambient Modular "User "{1..4})" -- "$current")
            local i
            for i in "${!COMPREPLY[@]}"; do COMPREPLY[i]=$(printf '%q' "${COMPREPLY[i]}"); done
            return ;;
        --section|--lock)
            # A lock takes a parameter's name too; the sections offered hold the sound.
            local IFS=$'\n' extra=""
            [[ $previous == --section ]] && extra=$'Name\nCategory\nUndocumented'
            mapfile -t COMPREPLY < <(compgen -W "$(printf '%s\n' "LFO 1" "LFO 2" "OSC 1" "OSC 2" Noise Portamento \
                "Pitch bend" VCF HPF VCA "VCA envelope" "VCF envelope" "Mod envelope" Voice Drift \
                "Mod matrix "{1..8} "Control sequencer" Arpeggiator "FX routing" "FX "{1..4}; \
                [[ -n $extra ]] && printf '%s\n' "$extra")" -- "$current")
            local i
            for i in "${!COMPREPLY[@]}"; do COMPREPLY[i]=$(printf '%q' "${COMPREPLY[i]}"); done
            return ;;
        --api) mapfile -t COMPREPLY < <(compgen -W "alsa jack" -- "$current"); return ;;
        # similar's --library is a switch: what follows is not its file.
        --library) [[ $command != similar ]] && { mapfile -t COMPREPLY < <(compgen -f -- "$current"); return; } ;;
        --export|--import) mapfile -t COMPREPLY < <(compgen -f -- "$current"); return ;;
        -o|--output|--csv|--html|--xls) mapfile -t COMPREPLY < <(compgen -f -- "$current"); return ;;
    esac

    local options
    case $command in
        "") options="info program bank extract split list names create rename arrange show edit compare dupes similar mutate blend library midi -q --quiet --help --version" ;;
        info) options="--json --help" ;;
        program) options="-o --output --bank --number --channel --help" ;;
        bank) options="-o --output --bank --channel --help" ;;
        extract) options="--position -o --output --help" ;;
        split) options="-d --directory --pad --dry-run --help" ;;
        list) options="--csv --html --xls --help" ;;
        names) options="--as --midnam --reabank --cubase --text -o --output --help" ;;
        create) options="-o --output --bank --channel --renumber --dry-run --help" ;;
        rename) options="--position --name -o --output --json --help" ;;
        show) options="--section --json --help" ;;
        arrange) options="--move --swap --put --clear --dry-run -o --output --help" ;;
        edit) options="--position --name --category --set -o --output --json --help" ;;
        compare) options="--params --distance --json --help" ;;
        dupes) options="--json --help" ;;
        similar) options="--library --hidden --top --max --json --help" ;;
        mutate) options="--amount --seed --count --lock -o --output --json --help" ;;
        blend) options="--at --steps --lock -o --output --json --help" ;;
        library)
            case $subcommand in
                add|remove) options="--help" ;;
                find) options="--sound --category --where --favourite --tag --hidden --help" ;;
                similar) options="--sound --top --max --hidden --help" ;;
                mark) options="--sound --favourite --no-favourite --hide --show --tag --untag --note --help" ;;
                marks) options="--export --import --help" ;;
                tags|sets) options="--help" ;;
                set) options="--add --remove --move --list --delete --bank -o --output --help" ;;
                dupes|names) options="--hidden --help" ;;
                stats|prune) options="--help" ;;
                check) options="--full --repair --help" ;;
                *) options="add remove prune find similar mark marks tags set sets dupes names stats check --library --json --help" ;;
            esac ;;
        midi)
            case $subcommand in
                ports|identify) options="--help" ;;
                receive) options="--bank --first --last --program --edit-buffer --all --partial -o --output -d --directory --name-format --replace --help" ;;
                send) options="--interval --dry-run --verify --help" ;;
                set) options="--dry-run --help" ;;
                play) options="--help" ;;
                listen) options="--count --seconds --help" ;;
                capture) options="--seconds -o --output -d --directory --help" ;;
                compare) options="--bank --help" ;;
                names) options="--bank --all --midnam --reabank --cubase --text -o --output --help" ;;
                *) options="ports identify receive send set play listen capture compare names --api --port --channel --timeout --retries --json --help" ;;
            esac ;;
    esac
    if [[ ($command == library || $command == midi) && -z $subcommand && $current != -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$current")
        return
    fi
    if [[ -z $command || $current == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$current")
        return
    fi
    # PARAMETER=VALUE: nothing to offer, and no file.
    [[ $command == midi && ($subcommand == set || $subcommand == listen) ]] && return
    # Dump files, and folders to reach them.
    mapfile -t COMPREPLY < <(compgen -f -X '!*.@(syx|SYX)' -- "$current"; compgen -d -- "$current")
}
complete -o filenames -F _orbelune_cli orbelune-cli
