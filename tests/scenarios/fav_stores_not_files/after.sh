for f in tablefav.dat ftabfav.dat; do
    if [ -p "addin/$f" ]; then echo "$f is still a FIFO"; else echo "$f was replaced"; fi
done
ls addin/TableFavs addin/TabImages addin/FavImages
