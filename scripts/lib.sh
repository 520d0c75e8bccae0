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
