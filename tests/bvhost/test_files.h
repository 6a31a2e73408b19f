// Animation files the tests make with the project's FLIC writer, and the
// paths of the shared samples.
#pragma once

#include <string>

#include "demo_animation.h"
#include "flicwriter.h"

namespace bvhosttest {

std::string Sample(const std::string& name);  // a file of the shared samples

// A small FLI or FLC with `frames` frames of a moving bar; header fields as given.
flicwriter::FlicFile SmallFlic(uint16_t magic, int frames, uint32_t speed, uint16_t depth);

// The bundled demo, built once per test process.
const demo::DemoAnimation& Demo();

}  // namespace bvhosttest
