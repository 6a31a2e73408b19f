#!/usr/bin/env bash
# Checks that flic.bvp is what the platform loads: an ELF32 i386 relocatable
# object that imports nothing, uses only R_386_32 and R_386_PC32 relocations,
# has no start-up or unwind sections, aligns its code to 32 bytes (the
# branch padding relies on it), uses SSE registers only in its SSE2 loops
# and exports the 16-byte entry record.
set -euo pipefail
obj=${1:?usage: check-module.sh flic.bvp}
fail() { echo "check-module: $obj: $*" >&2; exit 1; }

[ -f "$obj" ] || fail "missing"
header=$(readelf -h "$obj")
grep -q 'Class:[[:space:]]*ELF32' <<<"$header" || fail "not ELF32"
grep -q "Data:.*little endian" <<<"$header" || fail "not little-endian"
grep -q 'Type:[[:space:]]*REL ' <<<"$header" || fail "not a relocatable object (ET_REL)"
grep -q 'Machine:[[:space:]]*Intel 80386' <<<"$header" || fail "not EM_386"

undefined=$(nm -u "$obj")
[ -z "$undefined" ] || fail "undefined symbols: $(echo $undefined)"
common=$(nm "$obj" | awk '$2 == "C" || $2 == "c"')
[ -z "$common" ] || fail "COMMON symbols: $common"

bad_relocs=$(readelf -rW "$obj" | awk '/^[0-9a-f]+ +[0-9a-f]+ +R_386_/ { print $3 }' | grep -v -x -E 'R_386_32|R_386_PC32' | sort -u || true)
[ -z "$bad_relocs" ] || fail "relocation types the platform does not apply: $(echo $bad_relocs)"

sections=$(readelf -SW "$obj")
for forbidden in .ctors .dtors .init_array .fini_array .eh_frame .gcc_except_table .tbss .tdata; do
  if grep -q -F " $forbidden " <<<"$sections"; then fail "has section $forbidden"; fi
done

# Executable sections: [Nr] Name Type Addr Off Size ES Flg Lk Inf Al.
misaligned=$(sed -n 's/^ *\[ *[0-9]*\] //p' <<<"$sections" |
  awk '$7 ~ /X/ && $6 != "000000" && $NF < 32 { print $1 " (" $NF ")" }')
[ -z "$misaligned" ] || fail "code sections aligned to less than 32 bytes: $(echo $misaligned)"

# It runs on a plain i386: only the SSE2 loops, chosen where CPUID reports
# SSE2, may touch MMX or SSE registers.
simd=$(objdump -d --no-show-raw-insn "$obj" | awk '
  /^[0-9a-f]+ <.*>:$/ { fn = $2; next }
  /%[xy]?mm[0-9]/ && fn !~ /Sse2|Streaming/ { print fn }' | sort -u)
[ -z "$simd" ] || fail "SSE or MMX instructions outside the SSE2 loops: $(echo $simd)"

entry=$(nm -S "$obj" | awk '$4 == "entry"')
[ -n "$entry" ] || fail "no symbol 'entry'"
read -r _ size kind _ <<<"$entry"
[ "$kind" = "R" ] || fail "'entry' is not a global read-only symbol (nm kind $kind)"
[ $((16#$size)) -eq 16 ] || fail "'entry' is $((16#$size)) bytes, not 16"

version='$VER: flic.bvp 1.2 (18.05.23) [AROS]'
found=no
for section in $(readelf -SW "$obj" | grep -o '\.rodata[^ ]*' | sort -u); do
  if readelf -p "$section" "$obj" 2>/dev/null | grep -q -F "$version"; then found=yes; fi
done
[ "$found" = yes ] || fail "version string not in read-only data"
