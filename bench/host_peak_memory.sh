#!/usr/bin/env bash
# Peak memory of tabrix-host opening a 5 MB page, putting the caret in it and saving it, against the
# same host on a page of a few hundred bytes (what the host costs before any page): the
# maximum resident set size from /usr/bin/time -v, and the growth per byte of page.
#   bench/host_peak_memory.sh [BUILD_DIR]
set -euo pipefail
build="${1:-build}"
host="$build/bin/tabrix-host"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/web"

# A page as a site editor writes them: paragraphs and small tables, in Windows-1252.
python3 - "$work/web/big.htm" <<'PY'
import sys
parts = ['<html><head><meta charset=windows-1252><title>Big</title></head><body>\n']
size, i = 0, 0
while size < 5 * 1024 * 1024:
    block = ('<P align=center><FONT face=Arial color=#ff0000>Paragraph %d with <B>bold</B> and '
             '<A href="page%d.htm">a link</A>.</FONT></P>\n<TABLE border=1 cellPadding=2><TR>'
             '<TD bgColor=#FFFFFF>&nbsp;</TD><TD>Caf\xe9 %d</TD></TR>\n<TR><TD><IMG '
             'src="images/p%d.gif" width=10></TD><TD>x &lt; y</TD></TR></TABLE>\n') % (i, i, i, i)
    parts.append(block); size += len(block); i += 1
parts.append('</body></html>\n')
open(sys.argv[1], 'w', encoding='cp1252').write(''.join(parts))
PY
printf '<html><body><p>small</p></body></html>\n' > "$work/web/small.htm"

peak_kb() {
    printf 'web open %s\npage open %s\ncaret p\npage save\n' "$work/web" "$1" > "$work/script.tbx"
    /usr/bin/time -v "$host" --settings "$work/settings.ini" --script "$work/script.tbx" \
        2> "$work/time.txt" > /dev/null || { cat "$work/time.txt" >&2; exit 1; }
    sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt"
}

small=$(peak_kb small.htm)
big=$(peak_kb big.htm)
bytes=$(stat -c %s "$work/web/big.htm")
echo "page_bytes=$bytes host_small_page_kb=$small host_5mb_page_kb=$big" \
     "growth_per_page_byte=$(awk -v a="$big" -v b="$small" -v n="$bytes" 'BEGIN{printf "%.1f", (a-b)*1024/n}')"
