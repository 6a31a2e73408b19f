// The shared FLIC samples beside the project (../shared/samples; the
// environment variable FLIC_SAMPLES_DIR points elsewhere). Tests that read
// them skip, naming the folder, when it is not there.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace flictest {

inline std::string SamplesDir() {
  const char* chosen = std::getenv("FLIC_SAMPLES_DIR");
  std::filesystem::path dir = chosen != nullptr && *chosen != '\0' ? chosen : FLIC_SAMPLES_DIR;
  return dir.lexically_normal().string();
}

inline bool SamplesPresent() {
  std::error_code ignored;
  return std::filesystem::is_directory(SamplesDir(), ignored);
}

inline std::string SamplesMissing() {
  return "the FLIC samples folder " + SamplesDir() + " is missing; this test reads real files from it";
}

}  // namespace flictest

// At the start of a test that reads a sample file.
#define SKIP_WITHOUT_SAMPLES()                                                 \
  do {                                                                         \
    if (!::flictest::SamplesPresent()) GTEST_SKIP() << ::flictest::SamplesMissing(); \
  } while (0)
