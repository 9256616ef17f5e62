# Tests of the DXF writer's file emission and the write command.
add_gtest(dxf_emit_test emit_test.cc LIBS dxfcore)
target_compile_definitions(dxf_emit_test PRIVATE DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
add_gtest(dxf_codes_test codes_test.cc LIBS dxfcore)

foreach(t write_options write_files write_objects write_readers write_drawing write_drawfaults write_drawreaders)
  add_octave_test(${t} ${CMAKE_CURRENT_SOURCE_DIR}/${t}.m)
endforeach()
