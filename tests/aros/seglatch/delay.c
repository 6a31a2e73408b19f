/* delay TICKS: waits, so that background tasks run (50 ticks a second). */
#include <proto/dos.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    Delay(argc > 1 ? atol(argv[1]) : 50);
    return 0;
}
