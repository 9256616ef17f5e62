% readgeom: a file of bare records ("0", then a name) is read in memory that
% is a small multiple of the file. A record is made only when it is looked
% at: until then it costs its pair (24 bytes, against the 7 of a bare record
% in the file) and an eight-byte span. With the text, that comes to about
% 5.2 times the file. Records kept whole, about 200 bytes each, came to over 30.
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

% Writing the file raised the high-water mark above what is resident now:
% it is set back to the resident size first.
fid = fopen ('/proc/self/clear_refs', 'w');
fputs (fid, '5');
fclose (fid);
before = peak ();
[o, ~, ~, labels, counts] = __dxf__ ('readgeom', f, 'geom.read');
grown = peak () - before;
assert (isempty (o));
assert (labels, {'invalid LINE', 'THING'});
assert (counts, [1400000 1400000]);
assert (grown < 6 * bytes, 'the peak grew by %.0f MB for a file of %.0f MB', grown / 1e6, bytes / 1e6);
