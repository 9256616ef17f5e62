% readgeom: a file of bare records ("0", then a name) is read in memory that
% is a bounded multiple of the file. Each record becomes one entry of the
% reader, about 200 bytes against its 7 bytes in the file: that alone is 30
% times the file. Lines and pairs copied besides the entries went past 36.
[d, cleanup] = scratchdir ();
f = fullfile (d, 'bare.dxf');
fid = fopen (f, 'w');
fputs (fid, "0\nSECTION\n2\nENTITIES\n");
fputs (fid, repmat ("0\nLINE\n0\nTHING\n", 1, 1400000));
fputs (fid, "0\nENDSEC\n0\nEOF\n");
fclose (fid);
bytes = stat (f).size;
assert (bytes > 20e6);

function k = peak ()
  % The process's high-water mark of resident memory, in bytes.
  s = fileread ('/proc/self/status');
  k = 1000 * str2double (regexp (s, 'VmHWM:\s*(\d+)', 'tokens', 'once'){1});
end

before = peak ();
[o, ~, ~, labels, counts] = __dxf__ ('readgeom', f, 'geom.read');
grown = peak () - before;
assert (isempty (o));
assert (labels, {'invalid LINE', 'THING'});
assert (counts, [1400000 1400000]);
assert (grown < 33 * bytes, 'the peak grew by %.0f MB for a file of %.0f MB', grown / 1e6, bytes / 1e6);
