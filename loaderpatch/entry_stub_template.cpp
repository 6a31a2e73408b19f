// The entry stub as the command copies it into its block: the header of
// EntryStub (entry_stub.h), then the code. The copy starts on a cache line,
// and the use count has a cache line of its own, between the read-mostly
// routing words and the code: a CPU that writes the count then never writes
// a line that holds code, which would cost every caller a flush of the
// instructions it has fetched. The code reaches the header RIP-relatively
// within the copy, so it runs wherever the block lies.
//
// On entry the stack is 8 off the 16-byte alignment that a call needs; the
// push of %rax restores it and the pop into %rcx (free at a function's
// return) undoes it without touching the result in %rax. The name and the
// dos.library base stay in %rdi and %rsi for the loader called. Once the
// command has left, a caller lowers the count again before it jumps to the
// system loader, so the drain never waits for a whole system load.
asm(R"(
    .section .rodata.entry_stub_template,"a"
    .balign 64
    .globl entry_stub_template
    .globl entry_stub_template_end
entry_stub_template:
.Lrouting:
    .quad 0
.Lsystem_loader:
    .quad 0
    .quad 0
    .balign 64, 0
.Lcallers:
    .long 0
    .balign 64, 0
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
