# Long names are shown by their length and first letter.
short() { local n=$(basename "$1"); echo "${#n} ${n:0:1}"; }
echo "index:"; sed 's/\(\[[LN]\)[LN]*/\1.../' addin/ftabfav.dat | tr -d '\r'
echo "TableFavs:"; for f in addin/TableFavs/*; do short "$f"; done
echo "TabImages:"; for f in addin/TabImages/*; do short "$f"; ls "$f"; done
echo "left elsewhere:"; ls -A addin | grep -v -e '^ftabfav.lock$' -e '^TableFavs$' -e '^TabImages$' -e '^FavImages$' -e '^ftabfav.dat$' -e '\.so$' -e '\.chm$' -e '^Help$' || true
