# The one record kept, in Windows-1252, its control bytes shown as dots.
iconv -f WINDOWS-1252 -t UTF-8 < addin/tablefav.dat | tr '\000-\037' .; echo
ls addin/FavImages
ls addin/FavImages/Cafe
