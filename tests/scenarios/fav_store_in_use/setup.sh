# The other editor: holds the favourite tables' lock for longer than the save waits, then ends.
flock -o addin/ftabfav.lock sleep 8 </dev/null >/dev/null 2>&1 &
until ! flock -n addin/ftabfav.lock true; do sleep 0.05; done
