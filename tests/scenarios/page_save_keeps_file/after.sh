stat -c '%a %n' web/index.htm web/ro.htm
echo "web/link.htm -> $(readlink web/link.htm)"
grep -c "<table" web/index.htm web/ro.htm
ls -A web
