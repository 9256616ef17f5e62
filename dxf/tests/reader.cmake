# Tests of the DXF reader.
set(READER_DATA ${CMAKE_CURRENT_SOURCE_DIR}/data)

add_gtest(dxf_reader_test reader_load_test.cc reader_entities_test.cc LIBS dxfcore)
target_compile_definitions(dxf_reader_test PRIVATE DATA_DIR="${READER_DATA}")

# The same tests on a second build of the reader's core under AddressSanitizer
# and UBSan: hostile files must not read out of bounds or overflow.
set(READER_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=all
  -fno-omit-frame-pointer)
add_library(dxfreader_asan STATIC
  ../core/scan.cc ../core/records.cc ../core/loader.cc ../core/skips.cc
  ../core/entities.cc ../core/failure.cc ../core/frames.cc
  ${CMAKE_SOURCE_DIR}/common/wholefile.cc ${CMAKE_SOURCE_DIR}/common/hugepages.cc)
target_include_directories(dxfreader_asan PUBLIC ../core ${CMAKE_SOURCE_DIR}/common)
target_compile_options(dxfreader_asan PUBLIC ${READER_SANITIZE})
target_link_options(dxfreader_asan PUBLIC ${READER_SANITIZE})
add_gtest(dxf_reader_asan_test reader_load_test.cc reader_entities_test.cc
  LIBS dxfreader_asan)
target_compile_definitions(dxf_reader_asan_test PRIVATE DATA_DIR="${READER_DATA}")

foreach(t readgeom_errors readgeom_entities readgeom_groups readgeom_foreign
    readgeom_roundtrip)
  add_octave_test(${t} ${CMAKE_CURRENT_SOURCE_DIR}/${t}.m)
endforeach()
