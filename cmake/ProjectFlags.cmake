# Shared compile settings for host-side (non-freestanding) targets.

# 32-bit process: the module loader runs the real i386 plug-in in one.
function(target_m32 target)
  target_compile_options(${target} PRIVATE -m32)
  target_link_options(${target} PRIVATE -m32)
endfunction()

# Native build with AddressSanitizer and UndefinedBehaviorSanitizer.
set(SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
function(target_sanitize target)
  target_compile_options(${target} PRIVATE ${SANITIZER_FLAGS})
  target_link_options(${target} PRIVATE ${SANITIZER_FLAGS})
endfunction()

set(HOST_WARNINGS -Wall -Wextra)
