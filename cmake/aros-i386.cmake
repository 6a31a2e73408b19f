# Cross toolchain for the plug-in when an AROS i386 toolchain is installed:
#   cmake -B build -DFLIC_MODULE_CC=i386-aros-g++ -DFLIC_MODULE_LD=i386-aros-ld
# The module is freestanding, so any i386 ELF C++ compiler and linker will do;
# this file only names them.
set(FLIC_MODULE_CC "i386-aros-g++" CACHE STRING "C++ compiler for flic.bvp")
set(FLIC_MODULE_LD "i386-aros-ld" CACHE STRING "Linker for flic.bvp")
