stat -c '%A %s %n' addin/tablefav.dat addin/TableFavs
cat addin/ftabfav.dat | tr -d '\r'; echo
ls -A addin/TabImages addin/FavImages
