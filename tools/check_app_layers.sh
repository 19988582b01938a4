#!/usr/bin/env bash
# Lists the edges inside the application from its lower folders (the state
# store, the engine and what the screens share: state/, engine/, core/) up
# into the folders above them (the screen families and the entry), and fails
# on any:
#   - includes: a quoted include in a lower folder of a header that lies in
#     a folder above. Every folder of the application is on the include path,
#     so a bare name is found beside the includer first, then in whichever
#     folder holds it; a name with a path is taken from the includer's folder
#     or from the application's;
#   - links: a symbol that objects of the lower folders need and none of them
#     defines, which an object of a folder above defines.
# An object's folder is the one its source lies in (CMake keeps that path
# below the target's folder).
#
# Usage: check_app_layers.sh APP_DIR LOWER OBJECTS
# LOWER names the lower folders, separated by "|"; OBJECTS is a file listing
# the application's object files, one a line. Needs nm (binutils).
set -uo pipefail
export LC_ALL=C  # one collation for sort, comm and join

if [ $# -ne 3 ]; then
  echo "usage: $0 APP_DIR LOWER OBJECTS" >&2
  exit 2
fi
app_dir=${1%/}
lower=$2
objects=$3
[ -d "$app_dir" ] || { echo "check_app_layers: no folder $app_dir" >&2; exit 2; }
[ -f "$objects" ] || { echo "check_app_layers: no object list $objects" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
is_lower() { [[ "|$lower|" == *"|$1|"* ]]; }

# Every header by its name, with the folder (below the application) it lies in.
declare -A folder_of
while IFS= read -r path; do
  folder_of[${path##*/}]=${path%/*}
done < <(cd "$app_dir" && find . -mindepth 2 -type f \( -name '*.h' -o -name '*.hpp' \) | sed 's|^\./||')

# The folder below the application that an include of file names, or nothing.
resolve() {
  local file=$1 name=$2 dir=${1%/*} path
  if [[ $name != */* ]]; then
    if [ -f "$app_dir/$dir/$name" ]; then echo "$dir"; else echo "${folder_of[$name]:-}"; fi
    return
  fi
  for path in "$app_dir/$dir/$name" "$app_dir/$name"; do
    [ -f "$path" ] || continue
    path=$(realpath -m --relative-to="$app_dir" "${path%/*}")
    [[ $path == ..* ]] || echo "$path"
    return
  done
}

# Includes.
lower_dirs=()
IFS='|' read -r -a names <<<"$lower"
for name in "${names[@]}"; do [ -d "$app_dir/$name" ] && lower_dirs+=("$name"); done
(cd "$app_dir" && grep -rHoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"' \
  --include='*.h' --include='*.hpp' --include='*.cpp' "${lower_dirs[@]}") |
  sed -E 's/^([^:]*):.*"(.*)"$/\1\t\2/' | sort | while IFS=$'\t' read -r file name; do
    target=$(resolve "$file" "$name")
    [ -n "$target" ] || continue
    is_lower "${target%%/*}" || echo "include: $file -> ${target}/${name##*/}"
  done >"$work/includes"

# Links. An object's folder and source: its last two path parts.
while IFS= read -r object; do
  [ -n "$object" ] || continue
  [ -f "$object" ] || { echo "check_app_layers: no object $object" >&2; exit 2; }
  folder=${object%/*}
  folder=${folder##*/}
  if is_lower "$folder"; then echo "$object" >>"$work/lower_objects"; else echo "$object" >>"$work/upper_objects"; fi
done <"$objects"
touch "$work/lower_objects" "$work/upper_objects"
# nm -A lines as "symbol<TAB>folder/source" (the object's last two path parts).
named() {
  awk '{ file = $1; sub(/\.o:.*$/, "", file); n = split(file, p, "/"); print $NF "\t" p[n - 1] "/" p[n] }'
}
defined() { xargs -r nm -A --defined-only <"$1" 2>/dev/null | awk '$2 ~ /^[TDBRVWGSu]$/'; }
defined "$work/upper_objects" | named | sort -t $'\t' -k1,1 -u >"$work/upper_defs"
defined "$work/lower_objects" | awk '{print $NF}' | sort -u >"$work/lower_defs"
xargs -r nm -A --undefined-only <"$work/lower_objects" 2>/dev/null | named | sort -t $'\t' -k1,1 |
  join -t $'\t' -v 1 - "$work/lower_defs" | join -t $'\t' - "$work/upper_defs" >"$work/link_pairs"
demangle() { if command -v c++filt >/dev/null; then c++filt; else cat; fi; }
cut -f1 "$work/link_pairs" | demangle | paste - "$work/link_pairs" |
  awk -F '\t' '{print "link: " $3 " needs " $1 " of " $4}' | sort >"$work/links"
upper_objects=$(wc -l <"$work/upper_objects")

cat "$work/includes" "$work/links"
edges=$(cat "$work/includes" "$work/links" | wc -l)
if [ "$edges" -ne 0 ]; then
  echo "check_app_layers: $edges edges from $lower into the folders above them" >&2
  exit 1
fi
echo "$lower -> the folders above: no include or link edge" \
  "($(wc -l <"$work/lower_objects") objects below them, $upper_objects above)"
