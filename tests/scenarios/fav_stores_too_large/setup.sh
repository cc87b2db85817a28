# Both store files hold 3 GB (of nothing: they take no room on the disk).
rm -f addin/tablefav.dat addin/ftabfav.dat
truncate -s 3G addin/tablefav.dat addin/ftabfav.dat
