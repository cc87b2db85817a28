# A script with no line end, ever.
rm script.tbx && ln -s /dev/zero script.tbx
