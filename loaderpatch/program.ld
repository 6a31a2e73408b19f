/* Partial link of a freestanding AROS program: the entry's own section
   comes first, so the program starts at the first byte of its first
   segment. */
SECTIONS
{
    .text : { *(.text.program_entry) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    .bss : { *(.bss .bss.*) }
    /DISCARD/ : { *(.eh_frame) *(.note.gnu.property) *(.comment) }
}
