# A comment line of 17 MB, then a command that must not run.
{ printf '# '; head -c 17825792 /dev/zero | tr '\0' x; printf '\npage print\n'; } >>script.tbx
