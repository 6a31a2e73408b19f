// The entry stub as it was before its use count moved to a cache line of its
// own: routing, saved loader and count, then the code at once, so every
// write of the count lands on the line the CPU is running. The stub
// benchmarks (Linux and inside AROS) time it against the command's template.
asm(R"(
    .section .rodata
    .balign 64
    .globl shared_line_stub
    .globl shared_line_stub_end
shared_line_stub:
.Lrouting:
    .quad 0
.Lsystem_loader:
    .quad 0
.Lcallers:
    .long 0
    lock incl .Lcallers(%rip)
    mov .Lrouting(%rip), %rax
    test %rax, %rax
    jz .Lcommand_left
    push %rax
    call *%rax
    pop %rcx
    lock decl .Lcallers(%rip)
    ret
.Lcommand_left:
    lock decl .Lcallers(%rip)
    jmp *.Lsystem_loader(%rip)
shared_line_stub_end:
    .previous
)");
