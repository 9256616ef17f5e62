% readgeom: arguments, files that are not ASCII DXF, warnings.
[d, cleanup] = scratchdir ();
read = @(f) __dxf__ ('readgeom', f, 'geom.read');

expect_error (@() __dxf__ ('readgeom', 'x.dxf'), '__dxf__: invalid number of input arguments.');
expect_error (@() __dxf__ ('readgeom', 'x.dxf', 'a', 'b'), '__dxf__: invalid number of input arguments.');
for bad = {5, '', ['ab'; 'cd'], reshape('abcd', 1, 2, 2), {'x.dxf'}}
  expect_error (@() read (bad{1}), 'geom.read: FILE must be a non-empty character vector.');
end

missing = fullfile (d, 'none.dxf');
expect_error (@() read (missing), sprintf ("geom.read: cannot find file '%s'.", missing));
expect_error (@() read (d), sprintf ("geom.read: '%s' is not a file.", d));
% A FIFO must be refused at once, never waited on.
pipe = fullfile (d, 'pipe.dxf');
[err, msg] = mkfifo (pipe, 600);  % octal
assert (err, 0, msg);
expect_error (@() read (pipe), sprintf ("geom.read: '%s' is not a file.", pipe));
% A NUL byte would make the system open a shorter name.
fid = fopen (fullfile (d, 'a'), 'w'); fputs (fid, "0\nEOF\n"); fclose (fid);
expect_error (@() read ([fullfile(d, 'a') char(0) 'b.dxf']), ...
              sprintf ("geom.read: '%s\\0b.dxf' is not a file.", fullfile (d, 'a')));

% Contents that are not ASCII DXF, each with its message.
bom = char ([239 187 191]);
cases = {
  '', "is empty.";
  bom, "is empty.";
  [bom "AutoCAD Binary DXF\r\n" char([26 0])], "is a binary DXF; only ASCII DXF is read.";
  "0\nSECTION\n2\nENTITIES\n0", "is malformed; group codes and values do not pair up.";
  "0\nSECTION\n2\nENTITIES\n1O\nx\n", "is malformed; line 5 is not a group code.";
  "0\nSECTION\n\nENTITIES\n", "is malformed; line 3 is not a group code.";
  "0\nSECTION\n4294967298\nENTITIES\n", "is malformed; line 3 is not a group code.";
};
for k = 1:rows (cases)
  f = readgeom_dxf (d, cases{k, 1});
  expect_error (@() read (f), sprintf ("geom.read: '%s' %s", f, cases{k, 2}));
end
binary = fullfile (pwd (), 'data', 'foreign_binary.dxf');
expect_error (@() read (binary), ...
              sprintf ("geom.read: '%s' is a binary DXF; only ASCII DXF is read.", binary));

% Line ends, the end marker in lower case, and what follows it.
body = {0, 'SECTION', 2, 'ENTITIES', 0, 'LINE', 8, 'walls', 10, 1, 20, 2, 11, 3, 21, 4, 0, 'ENDSEC'};
lf = readgeom_dxf (d, body{:}, 0, 'EOF');
text = fileread (lf);
crlf = fullfile (d, 'crlf.dxf');
fid = fopen (crlf, 'w'); fwrite (fid, strrep (text, "\n", "\r\n")); fclose (fid);
tail = readgeom_dxf (d, body{:}, "  0\neof\nnot a group code\n");
[o1, l1, t1] = read (lf);
[o2, l2, t2] = read (crlf);
[o3, l3, t3] = read (tail);
assert (isequal (l1, l2, l3, {'walls'}) && isequal (t1, t2, t3, {'LINE'}));
assert (isequal (o1{1}.Vertices, o2{1}.Vertices, o3{1}.Vertices, [1 2 0; 3 4 0]));

% An undefined unit warns (no identifier) and reads in millimetres; a code
% beyond 32 bits saturates rather than wrapping round to a defined unit.
warning ('off', 'backtrace');
for units = {'25', '-1', '4294967297'}
  f = readgeom_dxf (d, 0, 'SECTION', 2, 'HEADER', 9, '$INSUNITS', 70, units{1}, ...
                    0, 'ENDSEC', body{:}, 0, 'EOF');
  lastwarn ('', '');
  [o, l, t, s, c] = read (f);
  [msg, id] = lastwarn ();
  shown = units{1};
  if (strcmp (shown, '4294967297'))
    shown = '2147483647';
  end
  assert (msg, sprintf ("geom.read: '%s' declares $INSUNITS %s, which DXF does not define; it is read in millimetres.", f, shown));
  assert (id, '');
  assert (o{1}.Vertices, [1 2 0; 3 4 0]);
end

% Nothing to read: five empty results of the documented shapes.
[o, l, t, s, c] = read (readgeom_dxf (d, "   \n"));
assert (size (o), [1 0]); assert (iscell (o));
assert (size (l), [1 0]); assert (size (t), [1 0]);
assert (size (s), [1 0]); assert (iscell (s));
assert (size (c), [1 0]); assert (isa (c, 'double'));
disp ('done');
