# What the build, release and test scripts share; sourced, never run.

# The release's version, written once: CMake's project version, in the tree
# at $1.
project_version() {
  sed -n 's/^project(dirlist VERSION \([0-9.]*\) .*/\1/p' "$1/CMakeLists.txt"
}

# The release's time, which every file it holds is given: SOURCE_DATE_EPOCH,
# by default the last commit's time.
release_epoch() {
  [ -z "${SOURCE_DATE_EPOCH:-}" ] || { echo "$SOURCE_DATE_EPOCH"; return; }
  git log -1 --format=%ct 2>/dev/null ||
    { echo "not a git clone: set SOURCE_DATE_EPOCH to the release's time" >&2; return 1; }
}

# copy_tree FROM TO [TAR OPTION...]: the tree at FROM, without its builds,
# copied into TO.
copy_tree() {
  local from=$1 to=$2
  shift 2
  mkdir -p "$to"
  tar -C "$from" --exclude=./build --exclude='./build-*' "$@" -cf - . | tar -C "$to" -xf -
}

# as_root COMMAND...: runs COMMAND as root: as itself where it is root,
# else through sudo.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The Debian mirror that this machine's package sources name (deb822 or
# one-line style), or Debian's own.
apt_mirror() {
  local mirror
  mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | awk '{print $1; exit}')
  mirror=${mirror:-$(awk '$1 == "deb" && $2 ~ /^http/ {print $2; exit}' /etc/apt/sources.list 2>/dev/null)}
  echo "${mirror:-http://deb.debian.org/debian}"
}
