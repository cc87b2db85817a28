#!/usr/bin/env bash
# The include rules of docs/ARCHITECTURE.md, checked: every #include "..." or #include <...> of
# a project header in the sources must stay in its own folder or name a folder that the rules let
# it include. The rules themselves
# must have no loop. Prints each include that breaks them and fails; silent when all is well.
#
#   tools/check_includes.sh [REPO_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

rules=$(awk '/^<!-- include rules -->/ { on = 1; next } on && /^```/ { if (seen) exit; seen = 1; next }
             on && seen && NF { print }' docs/ARCHITECTURE.md)
if [ -z "$rules" ]; then
    echo "docs/ARCHITECTURE.md holds no include rules" >&2
    exit 1
fi

# The rules as "FOLDER ALLOWED..." lines; a folder ending in /* stands for each folder below it.
declare -A allowed=()
folders=()
while read -r folder arrow rest; do
    [ "$arrow" = "->" ] || { echo "bad include rule: $folder $arrow $rest" >&2; exit 1; }
    allowed[$folder]=$rest
    folders+=("$folder")
done <<< "$rules"

# The folder (rule) a file belongs to: the longest rule naming the file's folder or one above it.
declare -A unit_cache=()
unit_of() {  # sets $unit
    local dir=${1%/*} best="" f base sub
    if [ -n "${unit_cache[$dir]+x}" ]; then unit=${unit_cache[$dir]}; return; fi
    for f in "${folders[@]}"; do
        base=${f%/\*}
        if [ "$f" != "$base" ]; then  # FOLDER/*: each sub-folder its own unit
            if [[ "$dir/" == "$base"/*/* ]]; then
                sub=${dir#"$base"/}; sub=${sub%%/*}
                [ ${#base} -ge ${#best} ] && best="$base/$sub"
            fi
        elif [ "$dir" = "$f" ] || [[ "$dir" == "$f"/* ]]; then
            [ ${#f} -gt ${#best} ] && best=$f
        fi
    done
    unit_cache[$dir]=$best
    unit=$best
}
rule_of() {  # sets $rule: the rule's key for a unit (tests/rt -> tests/*)
    local f
    rule=""
    for f in "${folders[@]}"; do
        if [ "$f" = "$1" ] || { [ "$f" != "${f%/\*}" ] && [[ "$1" == "${f%/\*}"/* ]]; }; then
            rule=$f; return
        fi
    done
}

# No loop among the rules: each allowed folder that is itself a rule becomes an edge for tsort.
edges=""
for f in "${folders[@]}"; do
    for a in ${allowed[$f]}; do
        for g in "${folders[@]}"; do
            if [ "$g" = "$a" ] || [[ "$g" == "$a"/* ]]; then edges+="$f $g"$'\n'; fi
        done
    done
done
if ! printf '%s' "$edges" | tsort >/dev/null 2>&1; then
    echo "the include rules of docs/ARCHITECTURE.md hold a loop:" >&2
    printf '%s' "$edges" | tsort 2>&1 >/dev/null | sed 's/^/  /' >&2
    exit 1
fi

mapfile -t sources < <(git ls-files 'src/*' 'tests/*' 'fuzz/*' 'bench/*' | grep -E '\.(cpp|cc|h)$')
declare -A tracked=()
for file in "${sources[@]}"; do tracked[$file]=1; done

failed=0
for file in "${sources[@]}"; do
    unit_of "$file"; from=$unit
    if [ -z "$from" ]; then
        if [[ "$file" == src/* ]]; then
            echo "$file: in no folder of the include rules; see docs/ARCHITECTURE.md"
            failed=1
        fi
        continue
    fi
    rule_of "$from"
    while IFS=: read -r line form include; do
        target=""
        # A quoted include is looked for beside the file first; one in angle brackets only on
        # the include path, where it finds a project header as surely.
        candidates=("src/$include" "tests/$include")
        [ "$form" = '"' ] && candidates=("${file%/*}/$include" "${candidates[@]}")
        for candidate in "${candidates[@]}"; do
            if [[ "$candidate" == *..* ]] && [ -f "$candidate" ]; then
                candidate=$(realpath --relative-to=. "$candidate")
            fi
            if [ -n "${tracked[$candidate]+x}" ]; then target=$candidate; break; fi
        done
        [ -n "$target" ] || continue  # a library's header
        unit_of "$target"; to=$unit
        [ -n "$to" ] && [ "$to" != "$from" ] || continue
        ok=0
        for a in ${allowed[$rule]}; do
            if [ "$to" = "$a" ] || [[ "$to" == "$a"/* ]]; then ok=1; break; fi
        done
        if [ $ok = 0 ]; then
            echo "$file:$line: $from may not include $to (\"$include\"); see docs/ARCHITECTURE.md"
            failed=1
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$file" |
             sed -n 's/^\([0-9]*\):[[:space:]]*#[[:space:]]*include[[:space:]]*\([<"]\)\([^">]*\)[">].*/\1:\2:\3/p')
done
exit $failed
