# The configurations' file is read-only, and a file stands where the table files' folder should be.
chmod 444 addin/tablefav.dat
rm -rf addin/TableFavs
echo "not a folder" >addin/TableFavs
