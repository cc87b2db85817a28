for page in web/shop/list.htm web/corner/again.htm; do
    echo "$page:"
    grep -o '\(src\|background\)="[^"]*"' "$page"
done
ls web/shop web/corner addin/TabImages/Odd addin/TabImages/Again addin/FavImages/Back
tr -c "[:print:]" . < addin/tablefav.dat; echo
