# The index lists "Big"; its table file holds 3 GB (of nothing: it takes no room on the disk).
printf 'Favourite Tables Data File\r\n[Big](a big one)\r\n' >addin/ftabfav.dat
truncate -s 3G addin/TableFavs/Big.gmv
