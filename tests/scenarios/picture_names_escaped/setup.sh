# Pictures whose names a URL would read otherwise: an escape, a fragment, a query.
mkdir -p web/images
printf 'GIF-hash' > 'web/images/a#1.gif'
printf 'GIF-percent' > 'web/images/50%.gif'
printf 'GIF-query' > 'web/images/why?.gif'
