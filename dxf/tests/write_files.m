% The file itself: written whole or not at all. Every failure before the
% text is complete leaves an existing file byte for byte as it was; names
% that cannot be opened are refused and nothing else is touched.
[dir, cleanup] = scratchdir ();
p = geom.Polyline ([0 0 0; 1 0 0; 1 1 0]);
s = geom.Spline ([0 0; 1 1; 2 0]);
f = fullfile (dir, 'old.dxf');
old = ["an existing file\r\n" char(0:255)];
fid = fopen (f, 'w');
fwrite (fid, old);
fclose (fid);
function b = bytes (f)
  fid = fopen (f, 'r');
  b = fread (fid, Inf, 'uint8=>char').';
  fclose (fid);
end

% Failures in the checks, in the conversion (an object whose property
% Octave cannot convert) and while the text is composed (a control
% character in a layer name, a description or a linetype).
broken = p;
broken.Vertices = {1, 2};
failing = {
  {{p}, {'Colour', 0}};
  {{s}, {'Version', 'R12'}};
  {{p, s}, {'Version', 'R12'}};
  {{p, broken}, {}};
  {{p}, {'Layer', "two\nlines"}};
  {{p}, {'Linetype', ["tab" char(9)]}};
  {{p}, {'Layer', ["del" char(127)], 'Version', 'R12'}};
};
for k = 1:numel (failing)
  a = failing{k};
  errmsg (@() __dxf__ ('write', f, a{1}, a{2}, 'geom.write'));
  assert (bytes (f), old, sprintf ('case %d changed the file', k));
end
expect_error (@() __dxf__ ('write', f, {p}, {'Layer', "a\tb"}, 'geom.write'), ...
              'geom.write: a text or name holds a line break or another control character, which DXF cannot store.');
assert (bytes (f), old);

% A failure on the way to disk: under a file-size limit of one block the
% text (several KiB) cannot be written. Octave cannot lower its own limit,
% so a child octave-cli runs under it, with this session's path.
child = fullfile (dir, 'limited.m');
fid = fopen (child, 'w');
fprintf (fid, 'addpath (''%s'');\n', strrep (path (), '''', ''''''));
fprintf (fid, 'try\n  __dxf__ (''write'', ''%s'', {geom.Polyline([0 0 0; 1 0 0])}, {}, ''geom.write'');\n', f);
fprintf (fid, '  disp (''written'');\ncatch err\n  disp (err.message);\nend\n');
fclose (fid);
before = readdir (dir);
[st, out] = system (sprintf ('bash -c ''ulimit -f 1; trap "" XFSZ; exec octave-cli -q --norc --no-history %s'' 2>&1', child));
assert (strtrim (out), sprintf ("geom.write: cannot write '%s'.", f));
assert (bytes (f), old);
assert (readdir (dir), before);  % nothing left behind

% A success replaces the whole file.
__dxf__ ('write', f, {p}, {}, 'geom.write');
t = bytes (f);
assert (strncmp (t, "  0\nSECTION\n", 12) && strcmp (t(end-7:end), "  0\nEOF\n"));

% A NUL byte in the name would open the file named by what comes before it.
cd0 = pwd ();
cd (dir);
unwind_protect
  expect_error (@() __dxf__ ('write', ["a" char(0) "b.dxf"], {p}, {}, 'geom.write'), ...
                'geom.write: cannot open ''a\0b.dxf'' for writing.');
  assert (! exist (fullfile (dir, 'a'), 'file'));
  % The four characters .dxf alone are a name; a.DXF is written as given.
  __dxf__ ('write', '.dxf', {p}, {}, 'geom.write');
  __dxf__ ('write', 'a.DXF', {p}, {}, 'geom.write');
  names = readdir ('.');
  assert (any (strcmp (names, '.dxf')) && any (strcmp (names, 'a.DXF')));
  assert (! any (strcmp (names, 'a.dxf')));
unwind_protect_cleanup
  cd (cd0);
end_unwind_protect

% Places that cannot be written: a missing folder, a folder, and a FIFO,
% which would block the open until some reader came.
g = fullfile (dir, 'nowhere', 'x.dxf');
expect_error (@() __dxf__ ('write', g, {p}, {}, 'geom.write'), ...
              sprintf ('geom.write: cannot open ''%s'' for writing.', g));
g = fullfile (dir, 'folder.dxf');
mkdir (g);
expect_error (@() __dxf__ ('write', g, {p}, {}, 'geom.write'), ...
              sprintf ('geom.write: cannot open ''%s'' for writing.', g));
g = fullfile (dir, 'fifo.dxf');
[err, msg] = mkfifo (g, 600);  % octal
assert (err == 0, 'write_files: cannot make the FIFO: %s', msg);
% A reader for a few seconds, so that a write which forgot the check fails
% this test instead of hanging it.
system (sprintf ('timeout 5 cat ''%s'' </dev/null >/dev/null 2>&1 &', g));
expect_error (@() __dxf__ ('write', g, {p}, {}, 'geom.write'), ...
              sprintf ('geom.write: cannot open ''%s'' for writing.', g));

% An empty C is a complete file without entities, in both versions.
for v = {'R12', 'R2000'}
  g = fullfile (dir, ['empty' v{1} '.dxf']);
  __dxf__ ('write', g, {}, {'Version', v{1}}, 'geom.write');
  assert (isempty (write_records (g, 'ENTITIES')));
  [c, vals] = write_groups (g);
  assert ({c(end), vals{end}}, {0, 'EOF'});
end
