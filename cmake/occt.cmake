# Open CASCADE by plain library names: its CMake package wants libtbb-dev.
set(OCCT_INCLUDE_DIR /usr/include/opencascade)
add_library(occt INTERFACE)
target_include_directories(occt SYSTEM INTERFACE ${OCCT_INCLUDE_DIR})
# Signals must become exceptions, or a crash in Open CASCADE ends Octave.
target_compile_definitions(occt INTERFACE OCC_CONVERT_SIGNALS)
target_link_libraries(occt INTERFACE
  TKXDESTEP TKSTEP TKSTEPAttr TKSTEP209 TKSTEPBase TKXSBase TKXCAF TKVCAF TKCAF
  TKLCAF TKCDF TKFillet TKOffset TKBool TKBO TKPrim TKFeat TKShHealing TKMesh
  TKHLR TKTopAlgo TKGeomAlgo TKBRep TKGeomBase TKG3d TKG2d TKMath TKernel)

# The viewer adds the visualisation toolkits on top.
add_library(occt_vis INTERFACE)
target_link_libraries(occt_vis INTERFACE occt TKOpenGl TKV3d TKService)
