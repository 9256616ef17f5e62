find_package(GTest REQUIRED)

# add_gtest(NAME src... [LIBS lib...] [SIGNALS])
# SIGNALS: the program raises real signals on purpose (a write through a null
# pointer, an integer division by zero); the sanitizer build lets them happen.
# The sanitizer build leaves out a test program that links Octave or X.
function(add_gtest name)
  cmake_parse_arguments(T "SIGNALS" "" "LIBS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main ${T_LIBS})
  # The helpers every test program may share.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/common/tests)
  # Test programs stay out of the deliverables' folder.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_property(GLOBAL APPEND PROPERTY GTESTS ${name})
  if(SANITIZE)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/occtleaks.cc)
  endif()
  if(SANITIZE AND T_SIGNALS)
    target_compile_options(${name} PRIVATE -fno-sanitize=null,integer-divide-by-zero)
  endif()
endfunction()

# add_octave_test(NAME SCRIPT [DEPENDS target...] [ENV var=value...])
# Runs one .m script in a fresh octave-cli with the build folder (where the
# plug-ins land), tests/octave and the script's own folder on the path. The
# sanitizer build has no plug-ins, so it makes no Octave script tests.
function(add_octave_test name script)
  if(SANITIZE)
    return()
  endif()
  cmake_parse_arguments(T "" "" "DEPENDS;ENV" ${ARGN})
  get_filename_component(abs ${script} ABSOLUTE)
  add_test(NAME ${name}
    COMMAND ${CMAKE_SOURCE_DIR}/tests/tools/octave-test ${CMAKE_BINARY_DIR} ${abs})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${T_ENV}" TIMEOUT 600 LABELS octave)
endfunction()

# add_quiet_test(NAME SCRIPT): like add_octave_test, and the session must
# print nothing but the script's final "done".
function(add_quiet_test name script)
  if(SANITIZE)
    return()
  endif()
  get_filename_component(abs ${script} ABSOLUTE)
  add_test(NAME ${name}
    COMMAND ${CMAKE_SOURCE_DIR}/tests/tools/quiet-test ${CMAKE_BINARY_DIR} ${abs})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 LABELS octave)
endfunction()
