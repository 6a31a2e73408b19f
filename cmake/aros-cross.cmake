# Builds the deliverables with AROS cross toolchains when they are installed:
#   cmake -S . -B build -DCMAKE_TOOLCHAIN_FILE=cmake/aros-cross.cmake
# Host-side tools and tests keep the host compiler; only the freestanding
# objects use these. Override any name with -D on the command line.
set(FLIC_MODULE_CC "i386-aros-g++" CACHE STRING "C++ compiler for flic.bvp")
set(FLIC_MODULE_LD "i386-aros-ld" CACHE STRING "Linker for flic.bvp")
set(SEGLATCH_CC "x86_64-aros-g++" CACHE STRING "C++ compiler for Seglatch")
set(SEGLATCH_LD "x86_64-aros-ld" CACHE STRING "Linker for Seglatch")
