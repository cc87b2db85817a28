# The layout's section, from its section line to the next section line, before and after.
section() { awk '/^\[/ { inside = ($0 == "[Tabrix Host|Command Bars]") } inside' "$1"; }
if [ "$(section settings.before | od -c)" = "$(section settings.ini | od -c)" ]; then
    echo "the layout section holds the same bytes"
else
    echo "the layout section changed:"
    section settings.ini
fi
grep -c '^\[HKEY_CURRENT_USER' settings.ini
