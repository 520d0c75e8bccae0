# What the system tests share; sourced, never run.
tests_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$tests_dir/../scripts/lib.sh"

# A check that failed: said, and the test goes on; it ends with $failed.
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# The path on Wine's drive Z: of the Unix path $1.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# build_read_console EXE: builds read_console.c, which writes out what a
# Wine console shows, into EXE.
build_read_console() { i686-w64-mingw32-gcc -O2 -o "$1" "$tests_dir/system/read_console.c"; }
