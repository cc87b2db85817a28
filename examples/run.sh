#!/usr/bin/env bash
# The main job. Until the editor host exists, this runs what the project can already do: its
# unit tests of the shared text and number rules.
set -euo pipefail
build=${1:-build}
echo "Tabrix: the editor host is not built yet; running the shared-rules tests instead."
"$build/bin/test_rt" --gtest_brief=1
