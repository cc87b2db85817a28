stat -c '%n %s' addin/tablefav.dat addin/ftabfav.dat
ls addin/TableFavs addin/TabImages addin/FavImages
