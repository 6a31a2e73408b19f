/* breakcmd NAME SIGNALS | find | gone TICKS
   Sends break signals (any of the letters C, D, E, F) to every shell process
   whose running command's name part is NAME; "find" tells whether one runs,
   "gone" waits up to TICKS for none to run. */
#include <dos/dosextens.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int Matches(struct Process *process, const char *name)
{
    struct CommandLineInterface *cli = BADDR(process->pr_CLI);
    char command[256];
    int length;
    if (!cli || !cli->cli_Module || !cli->cli_CommandName)
        return 0;
    length = AROS_BSTR_strlen(cli->cli_CommandName);
    if (length <= 0 || length >= (int)sizeof(command))
        return 0;
    memcpy(command, AROS_BSTR_ADDR(cli->cli_CommandName), length);
    command[length] = 0;
    return strcmp((const char *)FilePart((CONST_STRPTR)command), name) == 0;
}

/* Signals every match with `signals` (0: none) and counts them. */
static int Each(const char *name, ULONG signals)
{
    int found = 0;
    ULONG n, last;
    Forbid();
    last = MaxCli();
    for (n = 1; n <= last; n++) {
        struct Process *process = FindCliProc(n);
        if (process && Matches(process, name)) {
            found++;
            if (signals)
                Signal((struct Task *)process, signals);
        }
    }
    Permit();
    return found;
}

static ULONG SignalsOf(const char *letters)
{
    ULONG signals = 0;
    for (; *letters; letters++) {
        if (*letters == 'C') signals |= SIGBREAKF_CTRL_C;
        if (*letters == 'D') signals |= SIGBREAKF_CTRL_D;
        if (*letters == 'E') signals |= SIGBREAKF_CTRL_E;
        if (*letters == 'F') signals |= SIGBREAKF_CTRL_F;
    }
    return signals;
}

int main(int argc, char **argv)
{
    if (argc == 3 && strcmp(argv[2], "find") == 0) {
        int found = Each(argv[1], 0);
        printf("breakcmd: %s %s\n", argv[1], found ? "is running" : "is not running");
        return found ? 0 : 5;
    }
    if (argc == 4 && strcmp(argv[2], "gone") == 0) {
        long ticks = atol(argv[3]), waited = 0;
        while (Each(argv[1], 0) && waited < ticks) {
            Delay(5);
            waited += 5;
        }
        printf("breakcmd: %s %s\n", argv[1], Each(argv[1], 0) ? "still runs" : "has ended");
        return 0;
    }
    if (argc == 3 && SignalsOf(argv[2])) {
        int found = Each(argv[1], SignalsOf(argv[2]));
        printf("breakcmd: sent Ctrl-%s to %d process(es) %s\n", argv[2], found, argv[1]);
        return found ? 0 : 5;
    }
    printf("usage: breakcmd NAME C|D|E|F... | find | gone TICKS\n");
    return 10;
}
