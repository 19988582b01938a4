#!/usr/bin/env bash
# Lists the edges between the window system and the application and fails on
# any that runs from the window system into the application:
#   - includes: a quoted include of a window-system file that names a file of
#     the application;
#   - links: a symbol the window-system library needs and does not define
#     itself that the application library defines;
#   - build: the application's library or folders among the window-system
#     library's link libraries or include folders (from CMake).
# The edges from the application into the window system are counted, as
# they should be: that is the one way the two link.
#
# Usage: check_layers.sh WS_DIR APP_DIR WS_LIB APP_LIB [WS_LINKS [WS_INCLUDES]]
# WS_LINKS and WS_INCLUDES are the window-system library's link libraries and
# include folders, separated by "|". Needs nm (binutils).
set -uo pipefail

if [ $# -lt 4 ]; then
  echo "usage: $0 WS_DIR APP_DIR WS_LIB APP_LIB [WS_LINKS [WS_INCLUDES]]" >&2
  exit 2
fi
ws_dir=${1%/}
app_dir=${2%/}
ws_lib=$3
app_lib=$4
ws_links=${5:-}
ws_includes=${6:-}
app_name=$(basename "$app_lib" .a)
app_name=${app_name#lib}

for path in "$ws_dir" "$app_dir"; do
  [ -d "$path" ] || { echo "check_layers: no folder $path" >&2; exit 2; }
done
for path in "$ws_lib" "$app_lib"; do
  [ -f "$path" ] || { echo "check_layers: no library $path" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
edges=0

# The application's file names, by their name and by their path below the
# application folder.
(cd "$app_dir" && find . -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) |
  sed 's|^\./||') >"$work/app_paths"
sed 's|.*/||' "$work/app_paths" | sort -u >"$work/app_names"

# An include names the application when its file is not the window system's
# (beside the includer or below the window-system folder) and its name or
# path is the application's.
declare -A app_name_set
while IFS= read -r name; do app_name_set[$name]=1; done <"$work/app_names"
include_edges() {
  local file name
  grep -rHoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"' \
    --include='*.h' --include='*.hpp' --include='*.cpp' "$ws_dir" |
    sed -E 's/^([^:]*):.*"(.*)"$/\1\t\2/' | sort |
    while IFS=$'\t' read -r file name; do
      [ -f "${file%/*}/$name" ] || [ -f "$ws_dir/$name" ] && continue
      if [ -n "${app_name_set[${name##*/}]:-}" ] || [[ $name == *guiapp* ]]; then
        echo "include: $file -> $name"
      fi
    done
}
include_edges >"$work/includes"

# Link edges: undefined in the window-system library, defined nowhere in it,
# defined in the application library.
defined() { nm --defined-only "$1" 2>/dev/null | awk 'NF == 3 && $2 ~ /[TDBRVWGSu]/ {print $3}' | sort -u; }
nm --undefined-only "$ws_lib" 2>/dev/null | awk '{print $NF}' | grep -v ':$' | sort -u >"$work/ws_undef"
defined "$ws_lib" >"$work/ws_def"
defined "$app_lib" >"$work/app_def"
comm -23 "$work/ws_undef" "$work/ws_def" | comm -12 - "$work/app_def" >"$work/links"

demangle() { if command -v c++filt >/dev/null; then c++filt "$1"; else echo "$1"; fi; }

# Build edges.
: >"$work/build"
IFS='|' read -r -a links <<<"$ws_links"
for lib in "${links[@]}"; do
  [ "$lib" = "$app_name" ] && echo "build: the window-system library links $lib" >>"$work/build"
done
IFS='|' read -r -a dirs <<<"$ws_includes"
app_real=$(cd "$app_dir" && pwd -P)
for dir in "${dirs[@]}"; do
  [ -d "$dir" ] || continue
  real=$(cd "$dir" && pwd -P)
  [[ $real == "$app_real" || $real == "$app_real"/* ]] &&
    echo "build: the window-system library includes from $dir" >>"$work/build"
done

for kind in includes links build; do
  count=$(wc -l <"$work/$kind")
  edges=$((edges + count))
  if [ "$kind" = links ]; then
    while IFS= read -r symbol; do
      echo "link: $(basename "$ws_lib") needs $(demangle "$symbol") of $(basename "$app_lib")"
    done <"$work/links"
  else
    cat "$work/$kind"
  fi
done

# The other way, for the record.
up_includes=$(grep -rhoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"' "$app_dir" | wc -l)
app_undef=$(nm --undefined-only "$app_lib" 2>/dev/null | awk '{print $NF}' | sort -u |
  comm -12 - "$work/ws_def" | wc -l)
echo "application -> window system: $app_undef symbols used (one way, as it should be);" \
  "$up_includes quoted includes in the application"

if [ "$edges" -ne 0 ]; then
  echo "check_layers: $edges edges from the window system into the application" >&2
  exit 1
fi
echo "window system -> application: no include, link or build edge"
