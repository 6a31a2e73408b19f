# The compilers and linkers the deliverables are built with must be there
# when the build is set up, not first missed by the compile that needs them.
# The AROS cross tools (i386-aros-g++, x86_64-aros-ld, ...) come with the
# hosted AROS systems that `make aros` builds.
function(require_build_tool variable)
  set(tool "${${variable}}")
  if(IS_ABSOLUTE "${tool}" AND EXISTS "${tool}")
    return()
  endif()
  find_program(found_${variable} NAMES "${tool}" NO_CACHE)
  if(found_${variable})
    return()
  endif()
  if(tool MATCHES "aros")
    message(FATAL_ERROR "${variable}: ${tool} is not found on PATH. `make aros` builds the AROS cross "
      "tools with the hosted AROS systems; they are then in ~/.cache/aros-hosted/ARCH/build/bin/linux-ARCH/"
      "tools/crosstools/ (ARCH i386 or x86_64): put that folder on PATH, or name the tool with -D${variable}=PATH.")
  endif()
  message(FATAL_ERROR "${variable}: ${tool} is not found; name it with -D${variable}=PATH")
endfunction()
