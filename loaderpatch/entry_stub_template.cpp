// The entry stub as the command copies it into its block: the header of
// EntryStub (entry_stub.h), then the code. The code reaches the header
// RIP-relatively within the copy, so it runs wherever the block lies.
//
// On entry the stack is 8 off the 16-byte alignment that a call needs; the
// push of %rax restores it and the pop into %rcx (free at a function's
// return) undoes it without touching the result in %rax. The name and the
// dos.library base stay in %rdi and %rsi for the loader called.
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
.Lpresent:
    .long 0
    lock incl .Lcallers(%rip)
    push %rax
    cmpl $0, .Lpresent(%rip)
    je .Lcommand_left
    call *.Lrouting(%rip)
    jmp .Lreturn
.Lcommand_left:
    call *.Lsystem_loader(%rip)
.Lreturn:
    pop %rcx
    lock decl .Lcallers(%rip)
    ret
entry_stub_template_end:
    .previous
)");
