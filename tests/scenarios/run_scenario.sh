#!/usr/bin/env bash
# Runs one scenario: run_scenario.sh HOST SCENARIO_DIR DEFAULT_WEB ADDIN_DIR [TABRIX_DIR]
#
# In a fresh temporary folder: web/ (a copy of SCENARIO_DIR/web, else of DEFAULT_WEB), addins/
# (copies of the test add-ins), addin/ (a copy of the Tabrix add-in folder TABRIX_DIR, so that
# the favourites a scenario stores never reach the build's own folder; a script loads it with
# `register addin/libtabrix.so`) with the files of SCENARIO_DIR/addin laid over it (stored
# favourites a scenario starts from), settings.ini. The script runs there; the test add-in logs
# its calls to recorder.log; settings.ini starts as a copy of SCENARIO_DIR/settings.ini, when
# there is one, with $TMP in it standing for the temporary folder. The temporary folder's path
# is written $TMP in everything compared. A scenario's setup.sh, when there is one, runs in the
# temporary folder before the script, for what copied files cannot carry (a FIFO, permission
# bits, a symbolic link); its after.sh runs there after the script, and what it prints is
# compared as the end of stdout (what the files are once the script has run); it finds the host
# in $TABRIX_HOST, to run more editors on the same files.
# Expected files, each optional: expected.out (stdout), expected.err (stderr), expected.status
# (exit status, default 0), memory-limit (the address space the host may use, in kilobytes, as
# `ulimit -v` takes it; such scenarios run in the release build only), expected.log (the test add-in's calls), expected-web/ (files the
# web must hold afterwards, byte for byte); a scenario without any of them checks nothing and fails.
set -u
host=$1
dir=$2
default_web=$3
addins=$4
tabrix=${5:-}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if [ -d "$dir/web" ]; then cp -r "$dir/web" "$tmp/web"; else cp -r "$default_web" "$tmp/web"; fi
mkdir -p "$tmp/addins"
if [ -d "$addins" ]; then cp "$addins"/*.so "$tmp/addins/" 2>/dev/null || true; fi
if [ -n "$tabrix" ] && [ -d "$tabrix" ]; then cp -r "$tabrix" "$tmp/addin"; fi
if [ -d "$dir/addin" ]; then mkdir -p "$tmp/addin" && cp -r "$dir/addin/." "$tmp/addin/"; fi
cp "$dir/script.tbx" "$tmp/script.tbx"
if [ -f "$dir/settings.ini" ]; then sed "s#\$TMP#$tmp#g" "$dir/settings.ini" >"$tmp/settings.ini"; fi
if [ -f "$dir/setup.sh" ]; then (cd "$tmp" && bash "$dir/setup.sh"); fi

limit=unlimited
if [ -f "$dir/memory-limit" ]; then limit=$(cat "$dir/memory-limit"); fi
status=0
(cd "$tmp" && ulimit -v "$limit" && TABRIX_RECORDER_LOG="$tmp/recorder.log" TABRIX_RECORDER_MENU=1 \
    "$host" --settings "$tmp/settings.ini" --script script.tbx </dev/null \
    >"$tmp/out.txt" 2>"$tmp/err.txt") || status=$?
if [ -f "$dir/after.sh" ]; then (cd "$tmp" && TABRIX_HOST="$host" bash "$dir/after.sh") >>"$tmp/out.txt" 2>&1; fi
touch "$tmp/recorder.log"
for f in out.txt err.txt recorder.log; do
    sed -i "s#$tmp#\$TMP#g" "$tmp/$f"
done

# SCENARIO_SHOW=1 prints what came out, for writing a new scenario's expected files.
if [ "${SCENARIO_SHOW:-0}" = 1 ]; then
    echo "--- status $status"; echo "--- stdout"; cat "$tmp/out.txt"
    echo "--- stderr"; cat "$tmp/err.txt"; echo "--- add-in calls"; cat "$tmp/recorder.log"
fi

failed=0
if [ ! -f "$dir/expected.out" ] && [ ! -f "$dir/expected.err" ] && [ ! -f "$dir/expected.log" ] &&
    [ ! -d "$dir/expected-web" ]; then
    echo "no expected.out, expected.err, expected.log or expected-web/: the scenario checks nothing"
    failed=1
fi
expected_status=0
[ -f "$dir/expected.status" ] && expected_status=$(cat "$dir/expected.status")
if [ "$status" != "$expected_status" ]; then
    echo "exit status $status, expected $expected_status"
    failed=1
fi
compare() {  # compare EXPECTED ACTUAL LABEL
    if ! diff -u --label "expected $3" --label "actual $3" "$1" "$2"; then
        failed=1
    fi
}
# A fault of the code that the add-in's error suppression skipped fails every scenario, whatever
# it expects on stderr.
if grep -q '^internal fault in ' "$tmp/err.txt"; then
    echo "internal faults on stderr:"; grep '^internal fault in ' "$tmp/err.txt"
    failed=1
fi
[ -f "$dir/expected.out" ] && compare "$dir/expected.out" "$tmp/out.txt" stdout
[ -f "$dir/expected.err" ] && compare "$dir/expected.err" "$tmp/err.txt" stderr
[ -f "$dir/expected.log" ] && compare "$dir/expected.log" "$tmp/recorder.log" "add-in calls"
if [ -d "$dir/expected-web" ]; then
    while IFS= read -r -d '' file; do
        rel=${file#"$dir/expected-web/"}
        compare "$file" "$tmp/web/$rel" "web/$rel"
    done < <(find "$dir/expected-web" -type f -print0)
fi
if [ "$failed" != 0 ] && [ ! -f "$dir/expected.err" ]; then
    echo "--- stderr:"; cat "$tmp/err.txt"
fi
exit $failed
