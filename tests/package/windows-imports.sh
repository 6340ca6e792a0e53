#!/usr/bin/env bash
# Usage: windows-imports.sh OBJDUMP EXE LIST README
# Checks the oldest Windows that README (the zip's readme) states against
# the functions EXE imports: each must be in LIST with the oldest Windows
# that has it, and the newest of those must be the one stated, or older
# (Debian 13's threads runtime no longer imports Vista's GetTickCount64).
set -euo pipefail
objdump=$1 exe=$2 list=$3 readme=$4
versions=(2000 XP Vista 7 8 8.1 10)
rank() {
  local i
  for i in "${!versions[@]}"; do
    [ "${versions[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo "windows-imports.sh: '$1' is not a Windows version (${versions[*]})" >&2
  exit 1
}

declare -A oldest=()
while read -r dll function version; do
  oldest["$dll!$function"]=$version
done < <(grep -v '^#' "$list")

# objdump -p: "DLL Name: USER32.dll", then one line per function, by name
# last: "<vma> <hint> <name>" (binutils 2.40, Debian 12) or "<vma> <ordinal>
# <hint> <name>" (2.44, Debian 13).
imports=$("$objdump" -p "$exe" | awk '
  /^\tDLL Name: / { dll = tolower($3); next }
  dll != "" && /^\t[0-9a-f]+[\t ]/ && $NF ~ /^[A-Za-z_][A-Za-z0-9_@]*$/ { print dll "!" $NF }
  /^$/ { dll = "" }')
[ -n "$imports" ] || { echo "windows-imports.sh: no imports read from $exe" >&2; exit 1; }

needed=0 needed_by="" unknown=0
while read -r import; do
  version=${oldest[$import]:-}
  if [ -z "$version" ]; then
    echo "$exe imports $import, which $list does not list: look up the oldest Windows that has it and add it" >&2
    unknown=1
    continue
  fi
  r=$(rank "$version")
  if [ "$r" -gt "$needed" ]; then needed=$r needed_by=$import; fi
done <<<"$imports"
[ "$unknown" -eq 0 ] || exit 1

stated=$(sed -n 's/^It runs on Windows \([^ ]*\) and later.*/\1/p' "$readme" | tr -d '\r')
[ -n "$stated" ] || { echo "$readme states no oldest Windows ('It runs on Windows <version> and later')" >&2; exit 1; }
if [ "$(rank "$stated")" -lt "$needed" ]; then
  echo "$readme says Windows $stated; the imports need Windows ${versions[$needed]} (${needed_by:-every one})" >&2
  exit 1
fi
echo "$exe: $(wc -l <<<"$imports") imports, the newest from Windows ${versions[$needed]} ($needed_by);" \
  "the readme states Windows $stated"
