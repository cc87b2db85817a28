#!/usr/bin/env bash
# Writes what a build's page model makes of every page the tests, the examples and the fuzz
# corpora hold, and of the benchmarks' generated pages, into a folder; with two folders, compares
# them byte for byte. A change of the page model keeps its output when the folders match.
#   bench/resave/resave_check.sh BUILD_DIR OUT_DIR          write
#   bench/resave/resave_check.sh --compare OUT_DIR1 OUT_DIR2
set -euo pipefail
if [ "${1:-}" = --compare ]; then
    # Pages only one side has (added to the corpora meanwhile) are listed, not failed.
    differ=$(diff -rq "$2" "$3" | grep -v '^Only in' || true)
    diff -rq "$2" "$3" | grep '^Only in' || true
    [ -z "$differ" ] && { echo "resave: every page both hold gives the same output"; exit 0; }
    echo "resave: outputs differ:"; echo "$differ" | head -20; exit 1
fi
build=$(cd "$1" && pwd)
out=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
gen=$(mktemp -d)
trap 'rm -rf "$gen"' EXIT
python3 - "$gen" "$root/bench" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
import page_jobs
g = sys.argv[1]
page_jobs.table_page(g + '/table.htm', rows=100, cols=100, size=200000)
page_jobs.big_page(g + '/big.htm', size=2 << 20)
page_jobs.nested_page(g + '/nested.htm', 5000)
# Windows-1252 with a META, as the older sites are written, with characters it cannot hold.
with open(g + '/cp1252.htm', 'wb') as f:
    f.write(('<html><head><meta charset=windows-1252></head><body><p>Caf\u00e9 &euro; &#x4E2D; '
             '\u2018q\u2019</p><table bgColor=#FFFFFF><tr><td>&nbsp;x &lt; y</td></tr></table>'
             '</body></html>').encode('cp1252', 'xmlcharrefreplace'))
PY
mapfile -d '' files < <(cd "$root" && find tests examples fuzz/corpus/page_html -type f \
    \( -name '*.htm' -o -name '*.html' -o -path '*/corpus/page_html/*' \) -print0 | sort -z)
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
(cd "$root" && "$build/bin/page_resave" "$out" "${files[@]}")
(cd "$gen" && "$build/bin/page_resave" "$out" *.htm)
echo "resave: $(( ${#files[@]} + 4 )) pages written to $out"
