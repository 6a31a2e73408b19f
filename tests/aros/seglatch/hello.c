/* A plain program: the test copies it under routed and unrouted names. */
#include <stdio.h>

int main(int argc, char **argv)
{
    printf("hello: plain program ran as %s\n", argc > 0 ? argv[0] : "?");
    return 0;
}
