#!/usr/bin/env bash
# Checks the Glide names in a PE file's tables with objdump -p:
#   check_glide_tables.sh OBJDUMP exports glide2x.dll
#     the DLL exports exactly the decorated Glide 2 names below;
#   check_glide_tables.sh OBJDUMP imports program.exe NAME...
#     the program imports exactly NAME... from glide2x.dll.
set -euo pipefail
objdump=$1 mode=$2 file=$3
shift 3

glide2x_exports=(
  _grGlideInit@0 _grSstQueryHardware@4 _grSstSelect@4 _grSstWinOpen@28
  _grBufferNumPending@0 _grBufferSwap@4 _grGlideShutdown@0 _grBufferClear@12
  _grAlphaBlendFunction@16 _grDitherMode@4 _grDrawTriangle@12 _grTexCombineFunction@8
  _guColorCombineFunction@4 _guAlphaSource@4 _guTexMemReset@0
  _guTexAllocateMemory@60 _guTexDownloadMipMap@12 _guTexSource@4
  _guTexCombineFunction@8 _grLfbReadRegion@28 _grSstWinClose@0
)

dump=$("$objdump" -p "$file")
case $mode in
  exports)
    want=$(printf '%s\n' "${glide2x_exports[@]}" | sort)
    # Rows of the name table look like "[   4] _grDrawTriangle@12".
    got=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" |
          sed -n 's/^[[:space:]]*\[ *[0-9]*\] \(.*\)$/\1/p' | sort)
    dll=$(sed -n 's/^Name[[:space:]]*[0-9a-f]* \(.*\)$/\1/p' <<<"$dump")
    if [ "$dll" != glide2x.dll ]; then
      echo "export directory names '$dll', not glide2x.dll" >&2
      exit 1
    fi
    ;;
  imports)
    want=$(printf '%s\n' "$@" | sort)
    # The hint/name rows after "DLL Name: glide2x.dll", up to the blank line.
    got=$(awk '/DLL Name: /{inside = ($3 == "glide2x.dll"); next}
               inside && NF == 0 {inside = 0}
               inside && $1 ~ /^[0-9a-f]+$/ && NF >= 3 {print $3}' <<<"$dump" | sort)
    ;;
  *)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac

if [ "$got" != "$want" ]; then
  echo "$mode of $file differ from the expected names:" >&2
  diff <(echo "$want") <(echo "$got") >&2 || true
  exit 1
fi
echo "$mode of $(basename "$file"): $(wc -l <<<"$got") names as expected"
