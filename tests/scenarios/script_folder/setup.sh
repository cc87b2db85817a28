# A folder given as the script.
rm script.tbx && mkdir script.tbx
