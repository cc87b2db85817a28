# What editors killed in the middle of a save or an import left: a torn scratch file written a
# moment ago, which another editor may still be writing, and one no one has written for two
# hours, in the favourite's picture folder and in the page's folder.
for folder in addin/TabImages/Stars web/shop; do
    printf 'GIF8' >"$folder/~tbxhalfdone.tmp"
    printf 'GIF8' >"$folder/~tbxlongdead.tmp"
    touch -d '2 hours ago' "$folder/~tbxlongdead.tmp"
done
