#!/usr/bin/env bash
# The main job (`make run`): runs the editor host on a fresh copy of the example web, with a
# settings file of its own under the build folder, so the user's settings are never touched.
# The Tabrix add-in is registered and loaded first from a fresh copy of the build's add-in
# folder, so the favourites the demo stores start afresh at every run.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
run="$build/example-run"
rm -rf "$run"
mkdir -p "$run"
cp -r "$here/web" "$run/web"
host=$(cd "$build/bin" && pwd)/tabrix-host
script="$run/demo.tbx"
: > "$script"
if [ -f "$build/addin/libtabrix.so" ]; then
    cp -r "$build/addin" "$run/addin"
    echo "register addin/libtabrix.so" > "$script"
fi
cat "$here/demo.tbx" >> "$script"

echo "Tabrix: tabrix-host on a copy of the example web in $run/web"
cd "$run"
"$host" --settings "$PWD/settings.ini" --script demo.tbx
