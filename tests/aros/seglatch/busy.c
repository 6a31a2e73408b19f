/* busy SECONDS: keeps the CPU busy at priority 0 without waiting, so tasks
   of lower priority do not run meanwhile. */
#include <dos/dos.h>
#include <proto/dos.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    struct DateStamp start, now;
    long ticks = 50 * (argc > 1 ? atol(argv[1]) : 1);
    DateStamp(&start);
    do
        DateStamp(&now);
    while ((now.ds_Minute - start.ds_Minute) * 60 * 50 + now.ds_Tick - start.ds_Tick < ticks);
    return 0;
}
