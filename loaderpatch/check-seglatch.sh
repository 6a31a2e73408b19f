#!/bin/sh
# Checks that an object is an AROS x86-64 program the platform can load:
#   check-seglatch.sh <object> [entry-symbol]
# ET_REL, EM_X86_64, OS/ABI 15, ABI version 1, no undefined or COMMON
# symbols, only the relocation kinds the platform applies wherever it places
# the sections (64-bit absolute, PC-relative), PC-relative ones only within
# a section (the loader may place each section in memory of its own, too far
# from the others for 32 bits), no relocation in a loaded section that names
# an indirect (IFUNC) symbol, a symbol in a section that is not loaded or
# one in a section of size 0 (the loader makes no segment for an empty
# section, so a pointer there would be null), no constructor or destructor tables (no start-up code runs them), and the
# entry function at offset 0 of the first allocated section.
set -u

object=$1
entry=${2:-SeglatchEntry}
failed=0

fail() {
    echo "check-seglatch: $object: $*" >&2
    failed=1
}

[ -f "$object" ] || { fail "no such file"; exit 1; }

# Bytes 0-8 (magic, class, data, version, OS/ABI, ABI version) and 16-19
# (e_type, e_machine), little-endian.
ident=$(od -An -v -tu1 -N20 "$object" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//')
set -- $ident
[ "$1 $2 $3 $4" = "127 69 76 70" ] || { fail "not an ELF file"; exit 1; }
[ "$5" = 2 ] || fail "ELF class is $5, expected 2 (64-bit)"
[ "$6" = 1 ] || fail "data encoding is $6, expected 1 (little-endian)"
[ "$8" = 15 ] || fail "OS/ABI is $8, expected 15 (AROS)"
[ "$9" = 1 ] || fail "ABI version is $9, expected 1"
shift 16
[ "$1 $2" = "1 0" ] || fail "ELF type is $(($1 + 256 * $2)), expected 1 (ET_REL)"
[ "$3 $4" = "62 0" ] || fail "machine is $(($3 + 256 * $4)), expected 62 (EM_X86_64)"

undefined=$(nm -u "$object" | awk '{ print $NF }' | tr '\n' ' ')
[ -z "$undefined" ] || fail "undefined symbols: $undefined"

common=$(nm "$object" | awk '$2 == "C" || $2 == "c" { print $NF }' | tr '\n' ' ')
[ -z "$common" ] || fail "COMMON symbols: $common"

relocation_kinds=$(readelf -rW "$object" | awk '$3 ~ /^R_/ { print $3 }' | sort -u)
low_only=$(echo "$relocation_kinds" | grep -E '^R_X86_64_32S?$' | tr '\n' ' ')
[ -z "$low_only" ] || fail "32-bit absolute relocations, which resolve only below 2 GiB: $low_only"
bad_relocations=$(echo "$relocation_kinds" | grep -vE '^(R_X86_64_(64|PC32|PLT32|32|32S))?$' | tr '\n' ' ')
[ -z "$bad_relocations" ] || fail "relocations the platform does not apply: $bad_relocations"

# "INDEX NAME TYPE INFO" of every section; Inf is the next to last column,
# whether the flags column is there or not.
sections=$(readelf -SW "$object" | sed -n 's/^ *\[ *\([0-9]*\)\] */\1 /p' | awk '{ print $1, $2, $3, $(NF - 1) }')
# Indices of the sections with the A flag; the flags column is present only
# for sections that have flags.
allocated=$(readelf -SW "$object" | sed -n 's/^ *\[ *\([0-9]*\)\] */\1 /p' | awk 'NF == 11 && $8 ~ /A/ { print $1 }')
# Indices of the sections of size 0.
empty=$(readelf -SW "$object" | sed -n 's/^ *\[ *\([0-9]*\)\] */\1 /p' | awk '$6 ~ /^0+$/ { print $1 }')
# "symbol INDEX TYPE SECTION" of every symbol. With OS/ABI 15 readelf names
# OS-specific types "<OS specific>: N"; STT_GNU_IFUNC is 10.
symbols=$(readelf -sW "$object" | sed 's/<OS specific>: 10/IFUNC/; s/<[^>]*>: \([0-9]*\)/TYPE\1/' |
    awk '$1 ~ /^[0-9]+:$/ { sub(":", "", $1); print "symbol", $1, $4, $7 }')

startup=$(echo "$sections" | awk '$2 ~ /^\.(preinit_array|init_array|fini_array|ctors|dtors)(\.|$)/ { print $2 }' | tr '\n' ' ' | sed 's/ $//')
[ -z "$startup" ] || fail "constructor or destructor tables, which nothing runs: $startup"

# A PC-relative relocation must refer to a symbol of the section it patches.
# Relocation entries give the symbol's index in the high half of Info.
# Each relocation of a loaded section as "KIND RELA-SECTION SYMBOL-NAME
# SYMBOL-TYPE SYMBOL-SECTION TARGET-SECTION SYMBOL-SECTION-LOADED
# SYMBOL-SECTION-EMPTY".
relocations=$({
    echo "$symbols"
    echo "$allocated" | awk 'NF { print "allocated", $1 }'
    echo "$empty" | awk 'NF { print "empty", $1 }'
    echo "$sections" | awk '$3 == "RELA" { print "rela", $2, $4 }'
    readelf -rW "$object"
} | awk '
    function hex(text, i, value) {
        value = 0
        text = tolower(text)
        for (i = 1; i <= length(text); i++)
            value = value * 16 + index("0123456789abcdef", substr(text, i, 1)) - 1
        return value
    }
    $1 == "symbol" { type_of[$2] = $3; section_of[$2] = $4; next }
    $1 == "allocated" { loaded[$2] = 1; next }
    $1 == "empty" { empty[$2] = 1; next }
    $1 == "rela" { target_of[$2] = $3; next }
    /^Relocation section/ { name = $3; gsub(/'"'"'/, "", name); next }
    $3 ~ /^R_/ && loaded[target_of[name]] {
        symbol = hex(substr($2, 1, length($2) - 8))
        place = section_of[symbol]
        print $3, name, $5, type_of[symbol], place, target_of[name], (place ~ /^[0-9]+$/ ? loaded[place] + 0 : 1),
            (place ~ /^[0-9]+$/ ? empty[place] + 0 : 0)
    }')

# A PC-relative relocation must refer to a symbol of the section it patches.
cross_section=$(echo "$relocations" | awk '$1 ~ /^R_X86_64_(PC8|PC16|PC32|PC64|PLT32)$/ && $5 != $6 {
    print $1 " in " $2 " to " $3 }' | sort -u | tr '\n' ';' | sed 's/;$//; s/;/; /g')
[ -z "$cross_section" ] || fail "PC-relative relocations to another section: $cross_section"

# An indirect function's address is what its resolver returns at load time;
# no loader of the platform runs resolvers.
indirect=$(echo "$relocations" | awk '$4 == "IFUNC" { print $1 " in " $2 " to " $3 }' |
    sort -u | tr '\n' ';' | sed 's/;$//; s/;/; /g')
[ -z "$indirect" ] || fail "relocations to indirect (IFUNC) functions, whose resolvers nothing runs: $indirect"

unloaded=$(echo "$relocations" | awk '$7 == 0 { print $1 " in " $2 " to " $3 }' |
    sort -u | tr '\n' ';' | sed 's/;$//; s/;/; /g')
[ -z "$unloaded" ] || fail "relocations to symbols in sections that are not loaded: $unloaded"

in_empty=$(echo "$relocations" | awk '$8 == 1 { print $1 " in " $2 " to " $3 }' |
    sort -u | tr '\n' ';' | sed 's/;$//; s/;/; /g')
[ -z "$in_empty" ] || fail "relocations to symbols in sections of size 0, which the platform does not load: $in_empty"

# Index of the first section with the A flag; the flags column is present
# only for sections that have flags.
first_alloc=$(readelf -SW "$object" | sed -n 's/^ *\[ *\([0-9]*\)\] */\1 /p' | awk '
    NF == 11 && $8 ~ /A/ { print $1; exit }')
entry_at=$(readelf -sW "$object" | awk -v name="$entry" '
    $8 == name && $4 == "FUNC" { print $7, ($2 ~ /^0+$/ ? 0 : $2) }')
if [ -z "$first_alloc" ]; then
    fail "no allocated section"
elif [ -z "$entry_at" ]; then
    fail "entry function $entry not found"
elif [ "$entry_at" != "$first_alloc 0" ]; then
    fail "entry function $entry is not at offset 0 of the first allocated section (section $first_alloc)"
fi

[ $failed = 0 ] && echo "check-seglatch: $object: ok"
exit $failed
