#!/usr/bin/env bash
# Black-box tests of dirlist.exe under Wine, in a fresh Wine prefix, with and
# without a display, redirected, on a console and in System32; of its
# resources; and of the zip it ships in, which must come out the same when
# built again elsewhere.
# Usage: tests/system/windows_test.sh BUILD_DIR (holding dirlist.exe and the zip)
set -euo pipefail
source "$(dirname "$0")/../lib.sh"

here=$(dirname "$(realpath "$0")")
build=$(realpath "$1")
exe=$build/dirlist.exe
zip=$(ls "$1"/dirlist-*-win32.zip)
work=$(mktemp -d /tmp/dirlist-wine.XXXXXX)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
# Wine reads Unix file names in the locale's character set: in the C locale
# it would hand Windows programs other names than the UTF-8 ones made here.
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
xvfb=
trap 'wineserver -k 2>/dev/null || true; [ -z "$xvfb" ] || kill "$xvfb"; rm -rf "$work"' EXIT
wine64=/usr/lib/wine/wine64  # Wine's own tools run natively as 64-bit programs

# The executable: PE32, i386, a console program aware of terminal servers,
# importing from kernel32 and msvcrt alone: the DLLs of the library's
# drivers are delay-loaded, and never called.
headers=$(i686-w64-mingw32-objdump -p "$exe")
check "PE32 format" "1" "$(grep -c 'Magic.*(PE32)$' <<<"$headers")"
check "i386" "1" "$(i686-w64-mingw32-objdump -f "$exe" | grep -c 'architecture: i386')"
check "console subsystem" "1" "$(grep -c 'Subsystem.*(Windows CUI)' <<<"$headers")"
check "terminal-server aware" "1" "$(grep -c -x -E '\s+TERMINAL_SERVICE_AWARE' <<<"$headers")"
check "imports only kernel32 and msvcrt" "kernel32.dll msvcrt.dll " \
  "$(grep 'DLL Name:' <<<"$headers" | awk '{print tolower($3)}' | sort | tr '\n' ' ')"

# Its manifest (no UAC virtualisation; Windows 7 to 11) and version
# information, as Windows reads them from its resources.
resources=$(i686-w64-mingw32-windres --input-format=coff -i "$exe" -O rc)
check "manifest: runs as the invoker" 1 "$(grep -c 'requestedExecutionLevel level=""asInvoker""' <<<"$resources")"
check "manifest: supports Windows 7, 8, 8.1 and 10 to 11" 4 "$(grep -c 'supportedOS Id=' <<<"$resources")"
version=${zip##*/dirlist-}
version=${version%-win32.zip}
check "version information" 1 "$(grep -c "VALUE \"ProductVersion\", \"$version\"" <<<"$resources")"

# The zip: the program, its licence, the notices and a README, the texts
# with CR LF.
check "zip holds" "dirlist.exe LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt" "$(unzip -Z1 "$zip" | tr '\n' ' ' | sed 's/ $//')"
check "zip's dirlist.exe is the one built" "" "$(unzip -p "$zip" dirlist.exe | cmp - "$exe" 2>&1)"
for text in README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt; do
  check "$text: every line ends in CR LF" "0" "$(unzip -p "$zip" "$text" | grep -c -v $'\r$' || true)"
done

# The same commit built again at another path, later: the same bytes. The
# static Allegro is shared.
copy="$work/elsewhere/dirlist"
copy_tree "$tests_dir/.." "$copy"
mkdir -p "$copy/build-windows"
ln -s "$build/allegro" "$copy/build-windows/allegro"
"$copy/scripts/windows" >"$work/rebuild.log" 2>&1 || cat "$work/rebuild.log"
check "dirlist.exe built again is the same" "" "$(cmp "$exe" "$copy/build-windows/dirlist.exe" 2>&1)"
check "the zip built again is the same" "" "$(cmp "$zip" "$copy/build-windows/${zip##*/}" 2>&1)"

# The first run in a new prefix prints lines of its own: make it beforehand,
# and keep one server for all the runs below.
wineboot -i >/dev/null 2>&1
wineserver -w
wineserver -p

dir="$work/listing"
mkdir "$dir" "$dir/subdir" "$dir/sub"
# Among them names that the ANSI code page, UCS-2 or a console's code page
# would turn into others: Omega, a.txt and sub\x.txt exist beside them.
listed=("plain" "with spaces.txt" "100%" "%s%n" "no-dot" "several.dots.in.it"
  "Ωmega" "Omega" "ａ.txt" "a.txt" "sub∕x.txt" "日本.txt" "€uro" "Bob’s" "😀smile" "😁smile" "💩poo"
  "New Text Document.txt" "Copy of report (1).docx" "Q&A.pdf" "Don’t Stop.mp3" '$100 (net).txt'
  $'invoice\u202efdp.exe'
  # Names that Windows' path handling reads as another file or a device,
  # and one that PowerShell reads as the home folder.
  "trail" "trail." "trail " "CON" "nul.txt" "~")
# Each file holds its own name, for cmd's type to show which one it opened.
for name in "${listed[@]}"; do printf '%s\n' "$name" >"$dir/$name"; done
: >"$dir/sub/x.txt"
: >"$dir/.dotted"
: >"$dir/hidden.txt"
: >"$dir/read-only.txt"
chmod a-w "$dir/read-only.txt"
(cd "$dir" && "$wine64" attrib +h hidden.txt >/dev/null 2>&1)
expected=$(printf '%s\n' "${listed[@]}" | LC_ALL=C sort)

# A display server, as on a desktop: there the library once took other paths.
: >"$work/display"
Xvfb -displayfd 3 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do read -r display <"$work/display" && break; sleep 0.1; done
[ -n "${display:-}" ] || fail "Xvfb did not start"

list() {  # list WHAT DISPLAY [ARGUMENTS...]: runs dirlist.exe in $dir, output redirected
  local what=$1 display=$2 status
  shift 2
  (cd "$dir" && env ${display:+DISPLAY=$display} wine "$exe" "$@" >"$work/out" 2>"$work/err") &&
    status=0 || status=$?
  check "$what: exit status" 0 "$status"
  check "$what: standard error" "" "$(cat "$work/err")"
  check "$what: lists ordinary files only, each name exactly" "$expected" "$(tr -d '\r' <"$work/out" | LC_ALL=C sort)"
  check "$what: every line ends in CR LF" "${#listed[@]}" "$(grep -c $'\r$' "$work/out" || true)"
  check "$what: one line per name" "${#listed[@]}" "$(wc -l <"$work/out")"
}
list "no display" ""
list "display :${display:-}, with arguments" ":${display:-}" --help -l '*'
# As on a Windows without the desktop's DLLs (Server Core, Windows PE).
WINEDLLOVERRIDES="$WINEDLLOVERRIDES;ddraw,dsound,winmm,ole32,gdi32,user32=d" list "without the desktop's DLLs" ""

# In System32 a 32-bit program on 64-bit Windows is shown SysWOW64 unless
# it turns that redirection off.
windows=$WINEPREFIX/drive_c/windows
if [ -d "$windows/syswow64" ]; then
  : >"$windows/system32/dirlist-in-system32.txt"
  : >"$windows/syswow64/dirlist-in-syswow64.txt"
  (cd "$windows/system32" && wine "$exe" >"$work/out" 2>"$work/err") || true
  check "in System32: lists System32, not SysWOW64" "dirlist-in-system32.txt" \
    "$(tr -d '\r' <"$work/out" | grep '^dirlist-in-' || true)"
else
  echo "SKIP: in System32: this Wine prefix has no syswow64"
fi

# On a console the names show as characters, whatever its code page, also
# through a handle opened for writing alone, as `> CON` gives: run it in a
# Wine console on a pseudo-terminal, then read the console's cells back.
# There a name shows in a form that cmd or PowerShell reads back: bare,
# in double quotes, in PowerShell's single quotes, or with its escapes; by
# its full path where Windows would read the bare name as another file.
folder=$(windows_path "$dir")
long() { printf '"\\\\?\\%s\\%s"' "$folder" "$1"; }  # the form of NAME by its full path
declare -A shown=(["with spaces.txt"]='"with spaces.txt"' ["100%"]='"100%"' ["%s%n"]='"%s%n"' ["Bob’s"]='"Bob’s"'
  ["New Text Document.txt"]='"New Text Document.txt"' ["Copy of report (1).docx"]='"Copy of report (1).docx"'
  ["Q&A.pdf"]='"Q&A.pdf"' ["Don’t Stop.mp3"]='"Don’t Stop.mp3"' ['$100 (net).txt']="'\$100 (net).txt'"
  [$'invoice\u202efdp.exe']='"invoice`u{202E}fdp.exe"' ["trail."]=$(long trail.) ["trail "]=$(long "trail ")
  ["CON"]=$(long CON) ["nul.txt"]=$(long nul.txt) ["~"]='".\~"')
build_read_console "$work/read_console.exe"
console="$(windows_path "$exe") > CON & $(windows_path "$work/read_console.exe") $(windows_path "$work/cells")"
# Then, at cmd's prompt, each form that cmd reads (bare or in double
# quotes) is typed as a user pastes it, once the console is read: `type
# FORM` must show the file it names.
typed= pasted=
for name in "${listed[@]}"; do
  form=${shown[$name]:-$name}
  if [[ $form != \'* && $form != *'`'* ]]; then
    typed+="$name"$'\n'
    pasted+="type $form >> $(windows_path "$work/typed")"$'\r'
  fi
done
{
  for _ in $(seq 1200); do [ -e "$work/cells" ] && break; sleep 0.5; done
  sleep 1
  printf '%sexit\r' "$pasted"
} | (cd "$dir" && script -qec "wine cmd /k '$console'" /dev/null >/dev/null) && status=0 || status=$?
check "on a console: cmd ran to its end" 0 "$status"
# Wine's cmd writes "Invalid function." to the console as it redirects to CON.
check "on a console: shows each name" \
  "$(for name in "${listed[@]}"; do printf '%s\n' "${shown[$name]:-$name}"; done | LC_ALL=C sort)" \
  "$(grep -v -x -e '' -e 'Invalid function.' "$work/cells" 2>&1 | LC_ALL=C sort)"
check "on a console: each form that cmd reads, pasted into it, names its file" "$typed" \
  "$(cat "$work/typed" 2>&1)"$'\n'

# A console takes its lines in blocks, as a terminal does: a few dozen
# writes for some thousands of names, counted as Wine traces them.
mkdir "$work/many"
for i in $(seq 2000); do : >"$work/many/name $i.txt"; done
(cd "$work/many" && script -qec "WINEDEBUG=+console wine '$exe' 2>'$work/trace'" /dev/null >/dev/null </dev/null) &&
  status=0 || status=$?
check "2000 names on a console: exit status" 0 "$status"
writes=$(grep -c 'trace:console:WriteConsoleW (' "$work/trace" || true)
[ "$writes" -le 40 ] || fail "2000 names on a console: $writes writes, where a few dozen at most would do"

# Names longer than the record holds, on a real NTFS file system.
"$here/long_names_test.sh" wine "$exe" && status=0 || status=$?
[ "$status" -eq 77 ] || check "long names on NTFS" 0 "$status"

[ "$failed" -eq 0 ] && echo "windows: passed"
exit "$failed"
