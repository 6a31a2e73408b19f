// The entry stub as the command copies it into its block: the header of
// EntryStub (entry_stub.h), then the code, 64 bytes in all. The code reaches the header
// RIP-relatively within the copy, so it runs wherever the block lies.
//
// On entry the stack is 8 off the 16-byte alignment that a call needs; the
// push of %rax restores it and the pop into %rcx (free at a function's
// return) undoes it without touching the result in %rax. The name and the
// dos.library base stay in %rdi and %rsi for the loader called. Once the
// command has left, a caller lowers the count again before it jumps to the
// system loader, so the drain never waits for a whole system load.
asm(R"(
    .section .rodata.entry_stub_template,"a"
    .balign 8
    .globl entry_stub_template
    .globl entry_stub_template_end
entry_stub_template:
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
entry_stub_template_end:
    .previous
)");
