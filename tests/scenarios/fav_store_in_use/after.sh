echo "index:"; tr -d '\r' <addin/ftabfav.dat
echo "TableFavs:"; ls addin/TableFavs
echo "TabImages:"; ls addin/TabImages
