#include "drain_notice.h"

static char *Append(char *at, const char *text)
{
    while (*text)
        *at++ = *text++;
    return at;
}

static char *AppendNumber(char *at, unsigned int number)
{
    char digits[10];
    int count = 0;
    do {
        digits[count++] = char('0' + number % 10);
        number /= 10;
    } while (number);
    while (count)
        *at++ = digits[--count];
    return at;
}

void FormatDrainNotice(int callers, char (&line)[DRAIN_NOTICE_SIZE])
{
    char *at = Append(line, "Seglatch: waiting for ");
    at = AppendNumber(at, callers > 0 ? unsigned(callers) : 0U);
    at = Append(at, callers == 1 ? " program" : " programs");
    at = Append(at, " still being loaded\n");
    *at = 0;
}
