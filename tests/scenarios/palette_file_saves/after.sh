for f in addin/locked.axp addin/private.axp addin/link.axp palettes/real.axp; do
    if [ -L "$f" ]; then echo "$f -> $(readlink "$f")"; else stat -c '%a %s %n' "$f"; fi
done
echo "palette files:"; ls -A addin palettes | grep axp
