// --version: bvhost's own version and the version string of the module it
// would load.
#pragma once

#include "options.h"
#include "status.h"

namespace bvhost {

// bvhost follows the plug-in release it is built with.
constexpr char kBvhostVersion[] = "1.2";

Status PrintVersion(const Options& options);

}  // namespace bvhost
