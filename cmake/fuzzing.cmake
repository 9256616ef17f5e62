# Fuzzing. cmake -DFUZZ=ON with clang in a folder of its own (make fuzz)
# builds only the Octave-free cores and one libFuzzer program per entry point
# of fuzz/. The other trees link the same *_fuzz.cc files with a replay main
# that runs every input kept in fuzz/corpus and fuzz/repro once, under ASan
# and UBSan, so that a mended fault stays mended.
option(FUZZ "Build only the Octave-free cores and the libFuzzer targets (clang)" OFF)

set(SANITIZE_COPY_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
  -fno-omit-frame-pointer)

if(FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "FUZZ needs clang (make fuzz configures it)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined
    -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# sanitizedcopy(TARGET): TARGET_san, built from TARGET's sources under ASan
# and UBSan, linking the sanitized copies of the libraries of this tree that
# TARGET links. Call it once every source of TARGET is in. A module keeps its
# file name and goes to tests/asan, beside the test modules.
function(sanitizedcopy target)
  set(copy ${target}_san)
  if(TARGET ${copy})
    return()
  endif()
  get_target_property(type ${target} TYPE)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(absolute "")
  foreach(s ${sources})
    if(NOT IS_ABSOLUTE ${s})
      set(s ${dir}/${s})
    endif()
    list(APPEND absolute ${s})
  endforeach()
  if(type STREQUAL "MODULE_LIBRARY")
    add_library(${copy} MODULE ${absolute})
    # An empty PREFIX counts: it is what makes NAME.oct.
    foreach(p PREFIX SUFFIX CXX_VISIBILITY_PRESET VISIBILITY_INLINES_HIDDEN LINK_OPTIONS)
      get_target_property(v ${target} ${p})
      if(NOT v STREQUAL "v-NOTFOUND")
        set_target_properties(${copy} PROPERTIES ${p} "${v}")
      endif()
    endforeach()
    set_target_properties(${copy} PROPERTIES OUTPUT_NAME ${target}
      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/asan)
  else()
    add_library(${copy} STATIC ${absolute})
  endif()
  foreach(p INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS
      INTERFACE_INCLUDE_DIRECTORIES INTERFACE_COMPILE_DEFINITIONS)
    get_target_property(v ${target} ${p})
    if(v)
      set_target_properties(${copy} PROPERTIES ${p} "${v}")
    endif()
  endforeach()
  target_compile_options(${copy} PRIVATE ${SANITIZE_COPY_FLAGS})
  target_link_options(${copy} INTERFACE ${SANITIZE_COPY_FLAGS})
  if(type STREQUAL "MODULE_LIBRARY")
    target_link_options(${copy} PRIVATE ${SANITIZE_COPY_FLAGS})
  endif()
  get_target_property(links ${target} LINK_LIBRARIES)
  foreach(lib ${links})
    if(TARGET ${lib})
      get_target_property(t ${lib} TYPE)
      if(t STREQUAL "STATIC_LIBRARY")
        sanitizedcopy(${lib})
        set(lib ${lib}_san)
      endif()
    endif()
    if(lib)
      target_link_libraries(${copy} PUBLIC ${lib})
    endif()
  endforeach()
endfunction()

# fuzz_target(NAME LIBS lib...): NAME_fuzz.cc of this folder becomes the
# libFuzzer program NAME_fuzz in the FUZZ tree; elsewhere it becomes the
# replay NAME_replay with its ctest, over corpus/NAME and repro/NAME. The
# sanitizer tree builds its cores sanitized already; the plain tree links
# sanitized copies of them.
function(fuzz_target name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  set(src ${CMAKE_CURRENT_SOURCE_DIR}/${name}_fuzz.cc)
  if(FUZZ)
    add_executable(${name}_fuzz ${src} ${CMAKE_SOURCE_DIR}/cmake/occtleaks.cc)
    target_link_libraries(${name}_fuzz PRIVATE ${T_LIBS})
    target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer,address,undefined
      -fno-sanitize-recover=all)
    set_target_properties(${name}_fuzz PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    return()
  endif()
  add_executable(${name}_replay ${src} ${CMAKE_CURRENT_SOURCE_DIR}/replay.cc
    ${CMAKE_SOURCE_DIR}/cmake/occtleaks.cc)
  if(SANITIZE)
    target_link_libraries(${name}_replay PRIVATE ${T_LIBS})
  else()
    foreach(lib ${T_LIBS})
      sanitizedcopy(${lib})
      target_link_libraries(${name}_replay PRIVATE ${lib}_san)
    endforeach()
    target_compile_options(${name}_replay PRIVATE ${SANITIZE_COPY_FLAGS})
    target_link_options(${name}_replay PRIVATE ${SANITIZE_COPY_FLAGS})
  endif()
  set_target_properties(${name}_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name}_replay COMMAND ${name}_replay
    ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name} ${CMAKE_CURRENT_SOURCE_DIR}/repro/${name})
  set_tests_properties(${name}_replay PROPERTIES TIMEOUT 600)
  # The sanitizer tree runs it too (cmake/sanitize.cmake keeps these).
  set_property(GLOBAL APPEND PROPERTY GTESTS ${name}_replay)
endfunction()
