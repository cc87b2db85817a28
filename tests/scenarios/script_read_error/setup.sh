# A file that opens but fails when read, as a disk with a bad sector would: the start of the
# process's own memory is never mapped.
rm script.tbx && ln -s /proc/self/mem script.tbx
