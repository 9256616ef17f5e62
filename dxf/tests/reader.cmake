# Tests of the DXF reader.
set(READER_DATA ${CMAKE_CURRENT_SOURCE_DIR}/data)

add_gtest(dxf_reader_test reader_load_test.cc reader_entities_test.cc LIBS dxfcore)
target_compile_definitions(dxf_reader_test PRIVATE DATA_DIR="${READER_DATA}")
add_gtest(dxf_curves_test curves_test.cc LIBS dxfcore)
add_gtest(dxf_replay_test replay_test.cc LIBS dxfcore)

foreach(t readgeom_errors readgeom_entities readgeom_groups readgeom_foreign
    readgeom_roundtrip readgeom_curves readdraw_replay readgeom_memory)
  add_octave_test(${t} ${CMAKE_CURRENT_SOURCE_DIR}/${t}.m)
endforeach()
