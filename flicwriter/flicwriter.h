// Builds FLI and FLC files for tests, benchmarks and demos.
#pragma once

#include "animation.h"
#include "bytes.h"
#include "delta_flc.h"
#include "delta_fli.h"
#include "flic_file.h"
#include "hostile_files.h"
#include "packet.h"
#include "palette_chunks.h"
#include "pixel_chunks.h"
