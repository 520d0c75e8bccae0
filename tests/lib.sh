# What the system tests share; sourced, never run.
tests_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$tests_dir/../scripts/lib.sh"

# check WHAT EXPECTED ACTUAL: a check that fails where ACTUAL is not
# EXPECTED; fail WHAT: one that failed. Either says so, and the test goes
# on; it ends with $failed.
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
check() {
  [ "$2" = "$3" ] || fail "$(printf '%s\n  expected: %q\n  actual:   %q' "$1" "$2" "$3")"
}

# make_locales DIR: makes, once, the locales that the tests read names in
# beside UTF-8 and C, in DIR for LOCPATH: 8-bit ones, with letters or
# controls at 0x80-0x9F, and multibyte ones, whose characters may hold
# ASCII bytes or decode into two code points. Fails where localedef cannot
# make them (it needs the locales package).
make_locales() {
  [ ! -f "$1/.made" ] || return 0
  local made locale
  made=$(mktemp -d "$1.XXXXXX")
  for locale in de_DE.ISO-8859-1 ru_RU.KOI8-R ru_RU.CP1251 ja_JP.EUC-JP zh_CN.GBK zh_HK.BIG5-HKSCS zh_CN.GB18030; do
    localedef -c -i "${locale%%.*}" -f "${locale#*.}" "$made/$locale" >/dev/null 2>&1 ||
      { echo "localedef cannot make $locale (needs the locales package)" >&2; rm -rf "$made"; return 1; }
  done
  touch "$made/.made"
  mv -T "$made" "$1" 2>/dev/null || rm -rf "$made"  # made meanwhile by another test
}

# The path on Wine's drive Z: of the Unix path $1.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# build_read_console EXE: builds read_console.c, which writes out what a
# Wine console shows, into EXE.
build_read_console() { i686-w64-mingw32-gcc -O2 -o "$1" "$tests_dir/system/read_console.c"; }
