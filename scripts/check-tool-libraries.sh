#!/bin/sh
# zentick-tool, the command users run, loads no shared library beyond QtCore and the C and C++
# runtimes (and the sanitizers' in such a build): every command that needs more is handed to
# zentick-tool-full. ctest runs it (tool.libraries). Usage: check-tool-libraries.sh TOOL
set -eu
needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || { echo "$1: no libraries found (is readelf there?)"; exit 1; }
extra=$(echo "$needed" | grep -Ev '^(libQt6Core|libstdc\+\+|libgcc_s|libc|libm|ld-linux[-a-z0-9_]*|libasan|libubsan)\.so' || true)
if [ -n "$extra" ]; then
    echo "$1 loads more than QtCore:" $extra
    exit 1
fi
