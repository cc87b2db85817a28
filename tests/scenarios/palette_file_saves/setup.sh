# A read-only palette, a private one, and a link to a palette in another folder.
head -c 512 /dev/zero >addin/locked.axp
chmod 444 addin/locked.axp
head -c 512 /dev/zero >addin/private.axp
chmod 600 addin/private.axp
mkdir -p palettes
head -c 100 /dev/zero >palettes/real.axp
chmod 640 palettes/real.axp
ln -s ../palettes/real.axp addin/link.axp
