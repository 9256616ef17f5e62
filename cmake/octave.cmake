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
# liboctinterp is not linked: the host Octave resolves it. Only DEFUN_DLD's
# installer G<NAME> and its function leave the module: everything else is
# hidden, the static cores linked in included. Debian's Octave leaves
# OCTAVE_EXPORT empty unless told its libraries use visibility flags; told
# so, DEFUN_DLD marks those two visible (it changes nothing else on Linux).
function(add_octave_plugin name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".oct"
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_compile_definitions(${name} PRIVATE OCTAVE_ENABLE_LIB_VISIBILITY_FLAGS)
  target_link_libraries(${name} PRIVATE octave_headers)
  target_link_options(${name} PRIVATE -shared -Wl,-Bsymbolic -Wl,--exclude-libs,ALL)
endfunction()
