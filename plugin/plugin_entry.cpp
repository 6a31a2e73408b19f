// The entry record by which Brevanta recognises the module, and the lookup
// through which it finds the module's functions by name.
#include "entry_points.h"
#include "plugin_api.h"
#include "byte_routines.h"

namespace bv {
namespace {

// Each pair holds a function of one common type that yields the address, so
// the table is constant data (relocated addresses, no start-up code).
using AddressFn = void* (*)();

template <auto Function>
void* AddressOf() { return reinterpret_cast<void*>(Function); }

struct LookupPair {
  const char* name;
  AddressFn address;
};

const LookupPair kLookupTable[] = {
    {"InitPlugin", &AddressOf<&InitPlugin>},
    {"ClosePlugin", &AddressOf<&ClosePlugin>},
    {"OpenAnim", &AddressOf<&OpenAnim>},
    {"LoadFrame", &AddressOf<&LoadFrame>},
    {"FreeFrame", &AddressOf<&FreeFrame>},
    {"GetFrameDelay", &AddressOf<&GetFrameDelay>},
    {"CloseAnim", &AddressOf<&CloseAnim>},
    {"GetAnimFormat", &AddressOf<&GetAnimFormat>},
    {"GetExtensions", &AddressOf<&GetExtensions>},
    {nullptr, nullptr},
};

}  // namespace

void* GetProcAddress(const char* name) {
  for (const LookupPair* pair = kLookupTable; pair->name != nullptr; ++pair) {
    if (StringsEqual(pair->name, name)) return pair->address();
  }
  return nullptr;
}

}  // namespace bv

extern "C" {

extern const bv::EntryRecord entry;
const bv::EntryRecord entry = {{'B', 'R', 'E', 'V', 'A', 'N', 'T', 'A'}, 4, &bv::GetProcAddress};

// The platform's version string; read by version tools, never by the module.
extern const char flic_version_string[];
const char flic_version_string[] __attribute__((used)) = "$VER: flic.bvp 1.2 (18.05.23) [AROS]";
}
