# The DXF reader: file loading, records, skips and entity geometry join the
# core; the conversion to the package's objects joins the plug-in.
target_sources(dxfcore PRIVATE
  core/scan.cc core/records.cc core/loader.cc core/skips.cc core/entities.cc)
target_link_libraries(dxfcore PUBLIC common)
if(TARGET __dxf__)
  target_sources(__dxf__ PRIVATE reading.cc natural.cc restore.cc)
endif()
