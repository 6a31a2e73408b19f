/*
 * Computes the value of an x86-64 relocation and writes it at its place, after checking that it
 * fits the field. A kind that is unknown or a value out of range leaves the place untouched and
 * sets the error.
 */
#include "elf_relocation.h"

#include <cstring>
#include <elf.h>

int RelocationWidth(uint32_t type)
{
    switch (type) {
    case R_X86_64_64:
        return 8;
    case R_X86_64_PC32:
    case R_X86_64_PLT32:
    case R_X86_64_32:
    case R_X86_64_32S:
        return 4;
    default:
        return 0;
    }
}

static const char *RelocationName(uint32_t type)
{
    switch (type) {
    case R_X86_64_PC32:
        return "R_X86_64_PC32";
    case R_X86_64_PLT32:
        return "R_X86_64_PLT32";
    case R_X86_64_32:
        return "R_X86_64_32";
    case R_X86_64_32S:
        return "R_X86_64_32S";
    default:
        return "relocation";
    }
}

static bool FitsSigned32(int64_t value)
{
    return value >= INT32_MIN && value <= INT32_MAX;
}

static void Store32(uint8_t *place, uint64_t value)
{
    uint32_t word = uint32_t(value);
    std::memcpy(place, &word, 4);
}

bool ApplyRelocation(uint32_t type, uint8_t *place, uint64_t symbol, int64_t addend, std::string &error)
{
    // Unsigned arithmetic lets a negative addend wrap to the right sum: 0x1000 with -4 gives
    // 0xFFC.
    uint64_t value = symbol + uint64_t(addend);
    int64_t relative = int64_t(value - reinterpret_cast<uintptr_t>(place));
    switch (type) {
    case R_X86_64_64:
        std::memcpy(place, &value, 8);
        return true;
    case R_X86_64_PC32:
    case R_X86_64_PLT32:
        // The target must lie within about 2 GiB of the place.
        if (!FitsSigned32(relative))
            break;
        Store32(place, uint64_t(relative));
        return true;
    case R_X86_64_32:
        // The CPU zero-extends this field, so values up to 0xFFFFFFFF fit.
        if (value > UINT32_MAX)
            break;
        Store32(place, value);
        return true;
    case R_X86_64_32S:
        // This field is sign-extended: 0xFFFFFFFF80000000 fits, 0x80000000 does not.
        if (!FitsSigned32(int64_t(value)))
            break;
        Store32(place, value);
        return true;
    default:
        error = "unknown relocation type " + std::to_string(type);
        return false;
    }
    // Reached only by the breaks of the failed range checks.
    error = std::string(RelocationName(type)) + " out of range";
    return false;
}
