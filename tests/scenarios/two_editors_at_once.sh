#!/usr/bin/env bash
# Two editors on one add-in folder and one settings file, at the same time: each saves favourite
# tables (with their pictures) and configurations under names of its own, then deletes every
# other one of them, while the other editor does the same. Afterwards every entry either editor
# kept is listed with its files, every entry it deleted is gone, and neither was told of a
# failure.
#
# two_editors_at_once.sh HOST WEB TABRIX_DIR [COUNT]
set -u
host=$1
web=$2
tabrix=$3
count=${4:-20}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r "$web" "$tmp/web"
cp -r "$tabrix" "$tmp/addin"

# The script of editor $1: saves, then deletions of the odd-numbered entries.
script() {
    local who=$1 i
    echo "register addin/libtabrix.so"
    echo "web open web"
    echo "page open index.htm"
    for ((i = 1; i <= count; i++)); do
        echo "caret #c1"
        echo "menu Tools Tabrix \"Add Table To Favourites\""
        echo "set txtFavName $who$i"
        echo "set txtFavDesc \"by $who $i\""
        echo "click Command1"
        echo "menu Tools Tabrix \"Insert Table\""
        echo "set Text2 $i"
        echo "answer input C$who$i"
        echo "click Command11"
        echo "click Command7"
    done
    for ((i = 1; i <= count; i += 2)); do
        echo "caret #c1"
        echo "menu Tools Tabrix \"Add Table To Favourites\""
        echo "choose List1 $who$i"
        echo "answer yes"
        echo "click Command3"
        echo "click Command2"
        echo "menu Tools Tabrix \"Insert Table\""
        echo "choose FavList C$who$i"
        echo "answer yes"
        echo "click Command10"
        echo "click Command7"
    done
}

for who in A B; do
    script $who >"$tmp/$who.tbx"
done
(cd "$tmp" && "$host" --settings "$tmp/settings.ini" --script A.tbx </dev/null \
    >"$tmp/A.out" 2>"$tmp/A.err") &
first=$!
(cd "$tmp" && "$host" --settings "$tmp/settings.ini" --script B.tbx </dev/null \
    >"$tmp/B.out" 2>"$tmp/B.err") &
second=$!
failed=0
wait $first || { echo "editor A ended with status $?"; failed=1; }
wait $second || { echo "editor B ended with status $?"; failed=1; }

for who in A B; do
    if grep -e 'could not be' -e '^internal fault in ' "$tmp/$who.out" "$tmp/$who.err"; then
        echo "editor $who was told of a failure"
        failed=1
    fi
done

addin=$tmp/addin
# The configurations' names, one per record: the first 50 bytes of each 172-byte record.
config_names() {
    local size records r
    size=$(stat -c %s "$addin/tablefav.dat")
    records=$((size / 172))
    for ((r = 0; r < records; r++)); do
        dd if="$addin/tablefav.dat" bs=172 skip=$r count=1 status=none | head -c 50 | tr -d ' \0'
        echo
    done
}
configs=$(config_names)
index=$(tr -d '\r' <"$addin/ftabfav.dat")
for who in A B; do
    for ((i = 1; i <= count; i++)); do
        name=$who$i
        kept=$((i % 2 == 0))
        lines=$(grep -cxF "[$name](by $who $i)" <<<"$index")
        records=$(grep -cxF "C$name" <<<"$configs")
        if [ "$kept" = 1 ]; then
            [ "$lines" = 1 ] || { echo "favourite $name: $lines index lines, not 1"; failed=1; }
            [ -f "$addin/TableFavs/$name.gmv" ] || { echo "favourite $name: no table file"; failed=1; }
            [ -f "$addin/TabImages/$name/a.gif" ] || { echo "favourite $name: no picture"; failed=1; }
            [ "$records" = 1 ] || { echo "configuration C$name: $records records, not 1"; failed=1; }
        else
            [ "$lines" = 0 ] || { echo "favourite $name: deleted, yet $lines index lines"; failed=1; }
            [ ! -e "$addin/TableFavs/$name.gmv" ] || { echo "favourite $name: table file left"; failed=1; }
            [ ! -e "$addin/TabImages/$name" ] || { echo "favourite $name: pictures left"; failed=1; }
            [ "$records" = 0 ] || { echo "configuration C$name: deleted, yet $records records"; failed=1; }
        fi
    done
done
if [ "$failed" != 0 ]; then
    echo "--- index"; cat <<<"$index"; echo "--- configurations"; cat <<<"$configs"
    echo "--- editor A"; tail -20 "$tmp/A.out"; echo "--- editor B"; tail -20 "$tmp/B.out"
fi
exit $failed
