# add_freestanding_object(<target>
#     OUTPUT <file>            relocatable object to produce (ld -r of all sources)
#     COMPILER <c++>           compiler for the sources
#     LINKER <ld>              linker for the partial link
#     FLAGS <flags...>         compile flags (target, freestanding options)
#     LDFLAGS <flags...>       partial-link flags (emulation, linker script)
#     SOURCES <files...>
#     [INCLUDES <dirs...>]
#     [DEPENDS <files...>]     extra dependencies of the link (linker script)
#     [POST <command...>])     run on OUTPUT after linking (patch step), before checks
#
# Each source is compiled with a depfile so header changes rebuild it; the
# objects are partially linked into one ET_REL file, as the platform loads it.
function(add_freestanding_object target)
  cmake_parse_arguments(FS "" "OUTPUT;COMPILER;LINKER" "FLAGS;LDFLAGS;SOURCES;INCLUDES;DEPENDS;POST" ${ARGN})
  set(objects)
  set(include_flags)
  foreach(dir IN LISTS FS_INCLUDES)
    list(APPEND include_flags -I${dir})
  endforeach()
  foreach(src IN LISTS FS_SOURCES)
    get_filename_component(abs ${src} ABSOLUTE)
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${abs})
    string(REPLACE "/" "_" objname ${rel})
    set(obj ${CMAKE_CURRENT_BINARY_DIR}/${target}.dir/${objname}.o)
    add_custom_command(
      OUTPUT ${obj}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/${target}.dir
      COMMAND ${FS_COMPILER} ${FS_FLAGS} ${include_flags} -MD -MF ${obj}.d -c ${abs} -o ${obj}
      DEPENDS ${abs}
      DEPFILE ${obj}.d
      COMMENT "Compiling ${rel} (freestanding)"
      VERBATIM)
    list(APPEND objects ${obj})
  endforeach()
  set(post_commands)
  if(FS_POST)
    set(post_commands COMMAND ${FS_POST})
  endif()
  add_custom_command(
    OUTPUT ${FS_OUTPUT}
    COMMAND ${FS_LINKER} ${FS_LDFLAGS} -r -o ${FS_OUTPUT} ${objects}
    ${post_commands}
    DEPENDS ${objects} ${FS_DEPENDS}
    COMMENT "Linking ${FS_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${FS_OUTPUT})
endfunction()
