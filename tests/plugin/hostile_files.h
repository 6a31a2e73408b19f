// Hostile and damaged files shared by the suites that play them.
#pragma once

#include <string>
#include <vector>

#include "frame_fixture.h"

namespace flictest {

struct HostileCase {
  const char* name;
  Bytes file;
};

// Broken chunks of every kind: counts, sizes and runs past every limit.
std::vector<HostileCase> GeneratedHostileCases();

// Every subchunk kind in a few frames behind a prefix chunk, the last frame
// holding one of each, so that most cuts fall inside a body.
FlicFile AllKinds();

// The names of the .fli and .flc files in a directory, sorted.
std::vector<std::string> FilesIn(const std::string& directory);

}  // namespace flictest
