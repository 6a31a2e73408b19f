// The entry lies in plain .text after another function.
int Helper(int value)
{
    return value * 3;
}

extern "C" int Entry(char *, unsigned int length, void *)
{
    return Helper(int(length));
}
