function write_needreaders (test)
  % write_needreaders (TEST): fails TEST unless both independent DXF
  % readers are there (make deps installs python3-ezdxf and gdal-bin); a
  % test that needs them never passes without them.
  [st, out] = system ('/usr/bin/python3 -c "import ezdxf" 2>&1');
  assert (st == 0, '%s: /usr/bin/python3 cannot import ezdxf: %s', test, out);
  [st, out] = system ('command -v ogrinfo 2>&1');
  assert (st == 0, '%s: ogrinfo is not installed', test);
end
