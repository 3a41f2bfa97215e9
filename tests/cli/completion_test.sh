#!/usr/bin/env bash
# The shell completion offers each command's own words: a table of what is
# typed and what must (and must not) be offered.
#   completion_test.sh COMPLETION_FILE
set -o pipefail
# shellcheck source=/dev/null
source "$1"

failures=0
cases=0
# words... -- expected words (a leading ! for one that must not be offered)
check() {
    local words=() expected=() seen=0 word
    for word in "$@"; do
        if [[ $word == -- ]]; then seen=1; continue; fi
        if ((seen)); then expected+=("$word"); else words+=("$word"); fi
    done
    COMP_WORDS=(orbelune-cli "${words[@]}")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _orbelune_cli
    local offered=" ${COMPREPLY[*]} "
    cases=$((cases + 1))
    for word in "${expected[@]}"; do
        if [[ $word == !* ]]; then
            [[ $offered != *" ${word#!} "* ]] && continue
        elif [[ $offered == *" $word "* ]]; then
            continue
        fi
        echo "completion of '${words[*]}': expected ${word}, offered:${offered}"
        failures=$((failures + 1))
    done
}

# The last word before -- is the one being typed.
check library "" -- add remove prune find
check library remove - -- --help "!--json"
check library prune - -- --help "!--hidden"
check library "" -- check stats
check library check - -- --full --repair "!--hidden"
check library dupes - -- --hidden
check library names - -- --hidden
check library similar - -- --hidden
check similar a.syx --library - -- --hidden
check midi compare - -- --bank "!--api" "!--params"
check midi names - -- --midnam --all "!--api"
check midi receive - -- --edit-buffer "!--api"
check midi "" -- set play send
check midi play - -- --help "!--dry-run"
check midi listen - -- --count --seconds "!--dry-run"
check midi set - -- --dry-run "!--verify" "!--api"
check compare a.syx - -- --params --distance --json
check "" -- similar dupes
check similar a.syx - -- --library --top --max "!--sound"
check library similar - -- --sound --top --max "!--library"
check library "" -- similar find mark marks tags
check library mark - -- --favourite --no-favourite --hide --show --tag --untag --note "!--top"
check library marks - -- --export --import "!--sound"
check library set Gig - -- --add --remove --move --list --delete --bank "!--tag"
check library set Gig --bank c -- C
check library find - -- --favourite --tag --hidden --where
check names - -- --midnam --as
check arrange - -- --dry-run --put
check edit --category U -- 'User\ 1' 'User\ 4'
check library find --category P -- Pad Poly Perc
check "" -- mutate blend
check mutate a.syx - -- --seed --count --json
check blend a.syx b.syx - -- --steps --at --json
check mutate a.syx - -- --amount --seed --count --lock "!--at"
check blend a.syx b.syx - -- --at --steps --lock "!--seed"
check mutate a.syx --lock V -- VCF 'VCA\ envelope' Voice
check mutate a.syx --lock N -- Noise "!Name"
check show a.syx --section N -- Noise Name

echo "$cases cases, $failures failures"
if ((cases == 0 || failures > 0)); then exit 1; fi
