#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the files it put there, and that no
# program keeps a run path (into the build tree or anywhere else).
# Usage: check-install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
src=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
# A DESTDIR of the caller would put the files elsewhere.
DESTDIR='' cmake --install "$build" --prefix "$prefix" >/dev/null

id=io.github.zentick.Zentick
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
expected=$({
  printf '%s\n' bin/zentick bin/zentick-tool bin/zentick-tool-full "${libdir:-lib}/zentick/zentick-services.so" \
    "share/applications/$id.desktop" \
    "share/icons/hicolor/scalable/apps/$id.svg" "share/metainfo/$id.metainfo.xml"
  (cd "$src" && find themes languages ! -type d) | sed 's|^|share/zentick/|'
  if [ -f "$src/doc/zentick.html" ]; then echo share/doc/zentick/zentick.html; fi
} | sort)
installed=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort)
if [ "$installed" != "$expected" ]; then
  echo "the install differs (< expected, > installed):"
  diff <(echo "$expected") <(echo "$installed")
  exit 1
fi
for p in bin/zentick bin/zentick-tool bin/zentick-tool-full "${libdir:-lib}/zentick/zentick-services.so"; do
  if readelf -d "$prefix/$p" | grep -E 'R(UN)?PATH'; then
    echo "$p keeps a run path"
    exit 1
  fi
done
echo "install: $(echo "$installed" | wc -l) files as expected"
