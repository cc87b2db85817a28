# A private page, a link to it, and a read-only page.
chmod 600 web/index.htm
ln -s index.htm web/link.htm
cp web/index.htm web/ro.htm
chmod 444 web/ro.htm
