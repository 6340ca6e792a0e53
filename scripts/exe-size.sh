#!/usr/bin/env bash
# Prints the size of the stripped Windows program beside that of a minimal
# static Win32 program that uses std::string and one exception
# (bench/size/MinimalWin32Program.cpp), built with the same mingw-w64 i686
# compiler at -O2 and stripped, with their ratio and the size of each
# section of both. It prints figures only.
#
# Usage: scripts/exe-size.sh
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

scripts/deps.sh windows
cmake --preset windows-i686 >/dev/null
cmake --build --preset windows-i686 --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
  --target optimization

build=$repo/build/windows-i686
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
strip=$(sed -n 's/^CMAKE_STRIP:[A-Z]*=//p' "$build/CMakeCache.txt")
objdump=${strip%strip}objdump
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$compiler" -std=c++20 -O2 -s -static -mwindows bench/size/MinimalWin32Program.cpp \
  -o "$work/minimal.exe"
"$strip" -o "$work/optimization.exe" "$build/app/optimization.exe"

program_bytes=$(stat -c %s "$work/optimization.exe")
minimal_bytes=$(stat -c %s "$work/minimal.exe")

# section sizes FILE: "name bytes" a line
sections() {
  "$objdump" -h "$1" | awk '$1 ~ /^[0-9]+$/ { print $2, $3 }' |
    while read -r name hex; do echo "$name $((16#$hex))"; done
}

echo
echo "Stripped 32-bit Windows programs ($(basename "$compiler")):"
printf '  %-34s %8d bytes\n' "optimization.exe" "$program_bytes"
printf '  %-34s %8d bytes\n' "minimal (std::string, one throw)" "$minimal_bytes"
awk -v a="$program_bytes" -v b="$minimal_bytes" 'BEGIN { printf "  ratio %.3f\n", a / b }'
echo "Sections (bytes):                  optimization    minimal"
join -a1 -a2 -e 0 -o 0,1.2,2.2 <(sections "$work/optimization.exe" | sort) \
  <(sections "$work/minimal.exe" | sort) |
  awk '{ printf "  %-30s %14d %10d\n", $1, $2, $3 }'
