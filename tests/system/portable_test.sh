#!/usr/bin/env bash
# Runs the portable release's binaries (scripts/portable builds them in DIR)
# where nothing else is: the x86_64 one in an empty root that holds it
# alone, the 64-bit ARM one under QEMU. Each must list its directory. Then
# builds the release again from a copy of the tree elsewhere, later: the
# tarballs must be the same bytes.
# Usage: tests/system/portable_test.sh DIR
set -euo pipefail
source "$(dirname "$0")/../lib.sh"

dir=$(realpath "$1")
work=$(mktemp -d /tmp/dirlist-portable.XXXXXX)
trap 'rm -rf "$work"' EXIT
unpack() {  # unpack ARCH: the dirlist of that architecture's tarball, into $work/ARCH
  mkdir "$work/$1"
  tar -C "$work/$1" --strip-components=1 -xzf "$(ls "$dir"/dirlist-*-linux-"$1".tar.gz)"
}

unpack x86_64
if [ "$(id -u)" -eq 0 ]; then
  root="$work/root"
  mkdir "$root"
  cp "$work/x86_64/dirlist" "$root/"
  : >"$root/a file"
  out=$(cd "$root" && chroot . /dirlist) || fail "x86_64, in an empty root: exit status $?"
  check "x86_64, in an empty root, lists" $'a file\ndirlist' "$(sort <<<"$out")"
else
  echo "SKIP: an empty root needs root"
fi

# On a terminal under an installed 8-bit locale, where a static C library
# would load the system's character set module and, through it, the
# system's own C library: it must open no shared object and no module,
# even with a broken libc.so.6 first on the library path, and show the
# letters escaped.
locales="$work/locales"
mkdir "$work/koi8" "$work/lib"
if ! make_locales "$locales"; then
  echo "SKIP: an 8-bit locale: the test locales could not be made"
elif ! strace -o /dev/null true 2>/dev/null; then
  echo "SKIP: an 8-bit locale: strace cannot trace here"
else
  : >"$work/koi8/"$'\xed\xc1\xcd\xc1.txt'  # Мама.txt
  head -c 4096 /dev/urandom >"$work/lib/libc.so.6"
  for library_path in "" "$work/lib"; do
    what="x86_64, on a terminal, LANG=ru_RU.KOI8-R${library_path:+, LD_LIBRARY_PATH=$library_path}"
    (cd "$work/koi8" && script -qec "strace -f -qq -e trace=open,openat -o '$work/trace' -E LOCPATH='$locales' \
      -E LANG=ru_RU.KOI8-R ${library_path:+-E LD_LIBRARY_PATH='$library_path'} '$work/x86_64/dirlist' 2>'$work/err'" \
      /dev/null) >"$work/out" || fail "$what: exit status $?"
    check "$what, shows" "\$'\\355\\301\\315\\301.txt'" "$(tr -d '\r' <"$work/out")"
    check "$what, standard error" "" "$(cat "$work/err")"
    ! grep -E '\.so|gconv' "$work/trace" || fail "$what: opened a shared object or a character set module"
  done
fi

unpack aarch64
mkdir "$work/listing" "$work/listing/subdir"
: >"$work/listing/one"
: >"$work/listing/two words"
: >"$work/listing/.hidden"
out=$(cd "$work/listing" && qemu-aarch64-static "$work/aarch64/dirlist") || fail "aarch64, under QEMU: exit status $?"
check "aarch64, under QEMU, lists" $'one\ntwo words' "$(sort <<<"$out")"

# The same commit built again at another path, later. The static Allegro
# libraries are shared.
copy="$work/elsewhere/dirlist"
copy_tree "$tests_dir/.." "$copy"
for arch in x86_64 aarch64; do
  mkdir -p "$copy/build-portable/$arch"
  ln -s "$dir/$arch/allegro" "$copy/build-portable/$arch/allegro"
done
"$copy/scripts/portable" >"$work/rebuild.log" 2>&1 || { cat "$work/rebuild.log"; fail "the release did not build again"; }
for tarball in "$dir"/dirlist-*-linux-*.tar.gz; do
  cmp "$tarball" "$copy/build-portable/${tarball##*/}" || fail "${tarball##*/} built again differs"
done

[ "$failed" -eq 0 ] && echo "portable: passed"
exit "$failed"
