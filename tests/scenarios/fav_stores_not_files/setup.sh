# Both store files are FIFOs: nothing may wait on them, and nothing may replace them.
rm -f addin/tablefav.dat addin/ftabfav.dat
mkfifo addin/tablefav.dat addin/ftabfav.dat
