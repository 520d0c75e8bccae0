#!/usr/bin/env bash
# Runs the forms' fuzz target FUZZER (the fuzz preset builds it)
# for SECONDS, from the corpus in tests/unit/forms_corpus/, in each
# character set it takes: UTF-8, ASCII, and the test locales (make_locales
# in tests/lib.sh). Inputs that it finds new go to a scratch directory; to keep
# them, merge them into the corpus (-merge=1). Fails on the first fault,
# and leaves the input that caused it beside FUZZER. The unit allocates
# nothing, and the C library's locales would count as leaks: leaks are not
# looked for.
# Usage: tests/unit/fuzz_forms.sh FUZZER SECONDS
set -euo pipefail
source "$(dirname "$0")/../lib.sh"

fuzzer=$(realpath "$1")
seconds=$2
corpus=$(dirname "$(realpath "$0")")/forms_corpus
work=$(mktemp -d /tmp/dirlist-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/new"
make_locales "$work/locales"
# Its progress, a line per input it finds, is shown only on a fault.
if ! LOCPATH="$work/locales" ASAN_OPTIONS=detect_leaks=0 "$fuzzer" -max_total_time="$seconds" -max_len=2048 \
  -print_final_stats=1 -artifact_prefix="$(dirname "$fuzzer")/" "$work/new" "$corpus" 2>"$work/log"; then
  grep -v -E '^#[0-9]+' "$work/log" >&2
  exit 1
fi
grep -E '^stat::(number_of_executed_units|new_units_added)' "$work/log" >&2
