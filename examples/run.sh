#!/usr/bin/env bash
# The main job (`make run`): runs the editor host on a fresh copy of the example web, with a
# settings file of its own under the build folder, so the user's settings are never touched.
# The Tabrix add-in of the build is registered and loaded first.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
run="$build/example-run"
rm -rf "$run"
mkdir -p "$run"
cp -r "$here/web" "$run/web"
host=$(cd "$build/bin" && pwd)/tabrix-host
addin="$build/addin/libtabrix.so"

script="$run/demo.tbx"
if [ -f "$addin" ]; then
    echo "register $(cd "$(dirname "$addin")" && pwd)/libtabrix.so" > "$script"
fi
cat "$here/demo.tbx" >> "$script"

echo "Tabrix: tabrix-host on a copy of the example web in $run/web"
cd "$run"
"$host" --settings "$PWD/settings.ini" --script demo.tbx
