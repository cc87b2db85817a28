cmp -s web/far.htm web/index.htm && echo "the page is as it was"
find web -name '~tbx*' | wc -l
