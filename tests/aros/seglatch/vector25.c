/* vector25 print LABEL | save FILE | restore FILE
   Prints dos.library's vector 25 (LoadSeg), saves it to a file, or puts a
   saved value back as a program that restores the vector unconditionally
   would. */
#include <exec/execbase.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <stdio.h>
#include <string.h>

#define LOADSEG_OFFSET (-8 * 25)

static APTR ReadVector(void)
{
    return *(APTR *)((UBYTE *)DOSBase + LOADSEG_OFFSET);
}

int main(int argc, char **argv)
{
    FILE *file;
    APTR value = NULL;
    if (argc == 3 && strcmp(argv[1], "print") == 0) {
        printf("%s: vector25=%p\n", argv[2], ReadVector());
        return 0;
    }
    if (argc == 3 && strcmp(argv[1], "save") == 0 && (file = fopen(argv[2], "w"))) {
        fprintf(file, "%p\n", ReadVector());
        fclose(file);
        return 0;
    }
    if (argc == 3 && strcmp(argv[1], "restore") == 0 && (file = fopen(argv[2], "r"))) {
        int read = fscanf(file, "%p", &value);
        fclose(file);
        if (read != 1 || !value)
            return 10;
        Forbid();
        SetFunction((struct Library *)DOSBase, LOADSEG_OFFSET, value);
        Permit();
        printf("vector25: put back %p\n", value);
        return 0;
    }
    printf("usage: vector25 print LABEL | save FILE | restore FILE\n");
    return 10;
}
