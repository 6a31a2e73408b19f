/* movefile FROM TO: dos.library's Rename, for a system without C:Rename. */
#include <proto/dos.h>
#include <stdio.h>

int main(int argc, char **argv)
{
    if (argc != 3 || !Rename((CONST_STRPTR)argv[1], (CONST_STRPTR)argv[2])) {
        printf("movefile: cannot move %s to %s\n", argc > 1 ? argv[1] : "?", argc > 2 ? argv[2] : "?");
        return 10;
    }
    return 0;
}
