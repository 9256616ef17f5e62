# The DXF reader: file loading, records, skips, entity geometry, spline and
# hatch data, block order, MTEXT and dimension geometry join the core; the
# conversion to the package's objects and the replay onto a drawing join the
# plug-in.
target_sources(dxfcore PRIVATE
  core/scan.cc core/records.cc core/loader.cc core/skips.cc core/entities.cc
  core/knots.cc core/hatchtags.cc core/buildorder.cc core/mtext.cc core/dimensions.cc)
target_link_libraries(dxfcore PUBLIC common)
if(TARGET __dxf__)
  target_sources(__dxf__ PRIVATE reading.cc natural.cc restore.cc splines.cc replay.cc readfile.cc)
endif()
