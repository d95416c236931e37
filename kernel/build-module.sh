#!/usr/bin/env bash
# Builds keyrelay.ko with the kernel's own build system.
#
#   build-module.sh MAKE HEADERS SOURCE_DIR MODULE
#
# Kbuild refuses a module folder whose path holds a blank ("building
# multiple external modules"), and a checkout may lie in such a folder: the
# sources are built in a copy in a temporary folder of a plain path, and
# the module is copied to MODULE.
set -euo pipefail

make=$1
headers=$2
source=$3
module=$4

base=${TMPDIR:-/tmp}
case "$base" in
*[[:space:]]*) base=/tmp ;;
esac
work=$(mktemp -d "$base/keyrelay-build.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$source/keyrelay.c" "$source/Kbuild" "$work/"
"$make" -C "$headers" M="$work" modules
mkdir -p "$(dirname "$module")"
cp "$work/keyrelay.ko" "$module.partial"
mv "$module.partial" "$module"
