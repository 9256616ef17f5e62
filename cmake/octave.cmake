# Octave plug-in flags come from mkoctfile, never from a hard-coded version.
find_program(MKOCTFILE mkoctfile REQUIRED)
find_program(OCTAVE_CLI octave-cli REQUIRED)
execute_process(COMMAND ${MKOCTFILE} -p INCFLAGS
  OUTPUT_VARIABLE OCTAVE_INCFLAGS OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(OCTAVE_INCFLAGS UNIX_COMMAND "${OCTAVE_INCFLAGS}")
set(OCTAVE_INCLUDE_DIRS "")
foreach(flag ${OCTAVE_INCFLAGS})
  if(flag MATCHES "^-I(.*)$")
    list(APPEND OCTAVE_INCLUDE_DIRS ${CMAKE_MATCH_1})
  endif()
endforeach()

add_library(octave_headers INTERFACE)
target_include_directories(octave_headers SYSTEM INTERFACE ${OCTAVE_INCLUDE_DIRS})
target_compile_options(octave_headers INTERFACE -pthread)

# add_octave_plugin(NAME src...): a MODULE library named NAME.oct, no prefix.
# liboctinterp is not linked: the host Octave resolves it.
function(add_octave_plugin name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".oct")
  target_link_libraries(${name} PRIVATE octave_headers)
  target_link_options(${name} PRIVATE -shared -Wl,-Bsymbolic)
endfunction()
