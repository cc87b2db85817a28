# A page in a folder so deep that the page's own path still fits in the system's longest path
# (4095 bytes), while a scratch file's longer name beside it does not: the save cannot make
# its scratch file. The web reaches the page through a link.
target=4085  # the folder's path: the page's is 6 bytes longer, a scratch file's 17
deep="$(pwd -P)/web/deep"
part=$(printf 'd%.0s' $(seq 200))
while [ $((${#deep} + 201 + 50)) -le $target ]; do deep="$deep/$part"; done
deep="$deep/$(printf 'e%.0s' $(seq $((target - ${#deep} - 1))))"
mkdir -p "$deep"
cp web/index.htm "$deep/a.htm"
ln -s "$deep/a.htm" web/far.htm
