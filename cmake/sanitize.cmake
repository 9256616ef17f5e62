# The sanitizer build: cmake -DSANITIZE=ON in a folder of its own compiles
# every target under AddressSanitizer and UBSan. Only what is free of Octave
# and X is built and tested there: neither is instrumented, and the Octave
# plug-ins cannot be loaded into an uninstrumented octave-cli.
option(SANITIZE "Build the Octave-free cores and their tests under ASan and UBSan" OFF)

if(SANITIZE)
  set(SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  add_compile_options(${SANITIZE_FLAGS})
  add_link_options(${SANITIZE_FLAGS})
endif()

# What marks a target as needing Octave or an X display when it links it,
# directly or through a library.
set(SANITIZE_LEFT_OUT octave_headers X11::X11)

function(_tree_property dir property out)
  get_property(found DIRECTORY ${dir} PROPERTY ${property})
  get_property(subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subs})
    _tree_property(${sub} ${property} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_links_left_out target out)
  get_target_property(queue ${target} LINK_LIBRARIES)
  set(seen "")
  while(queue)
    list(POP_FRONT queue lib)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    if(lib IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${lib})
    if(lib IN_LIST SANITIZE_LEFT_OUT)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(TARGET ${lib})
      get_target_property(more ${lib} INTERFACE_LINK_LIBRARIES)
      if(more)
        list(APPEND queue ${more})
      endif()
    endif()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Called once every folder is in. In the sanitizer build every target that
# needs Octave or X leaves the default build, and ctest ignores every test but
# the GoogleTest programs built there (CMake 3.25 cannot disable a test of
# another folder, but CTestCustom.cmake can make ctest pass it by).
function(sanitize_prune)
  if(NOT SANITIZE)
    file(REMOVE ${CMAKE_BINARY_DIR}/CTestCustom.cmake)
    return()
  endif()
  _tree_property(${CMAKE_SOURCE_DIR} BUILDSYSTEM_TARGETS targets)
  set(kept "")
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    _links_left_out(${t} out)
    if(out)
      set_target_properties(${t} PROPERTIES EXCLUDE_FROM_ALL TRUE)
    else()
      list(APPEND kept ${t})
    endif()
  endforeach()
  get_property(gtests GLOBAL PROPERTY GTESTS)
  _tree_property(${CMAKE_SOURCE_DIR} TESTS tests)
  set(ignored "")
  foreach(t ${tests})
    if(NOT t IN_LIST gtests OR NOT t IN_LIST kept)
      list(APPEND ignored ${t})
    endif()
  endforeach()
  list(JOIN ignored " " ignored)
  file(WRITE ${CMAKE_BINARY_DIR}/CTestCustom.cmake
    "# Written by cmake/sanitize.cmake: tests that need Octave or X.\n"
    "set(CTEST_CUSTOM_TESTS_IGNORE ${ignored})\n")
endfunction()
