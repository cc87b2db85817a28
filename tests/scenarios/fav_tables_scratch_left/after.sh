echo "TabImages/Stars: $(cd addin/TabImages/Stars && ls -A | tr '\n' ' ')"
echo "web/shop: $(cd web/shop && ls -A | tr '\n' ' ')"
