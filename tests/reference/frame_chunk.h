// One frame chunk applied to the picture.
#pragma once

#include "body.h"
#include "picture.h"

namespace flicref {

// The body of a frame chunk (type 0xF1FA) of at least 10 bytes.
void ApplyFrameBody(const Body& body, Picture& picture);

}  // namespace flicref
