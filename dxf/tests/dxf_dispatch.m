% The entry of __dxf__: argument checks, its three command words, the caller
% name taken from each command's last argument, and the help text.
invalid = '__dxf__: invalid number of input arguments.';
expect_error (@() __dxf__ (), invalid);
expect_error (@() __dxf__ (5), invalid);
expect_error (@() __dxf__ ({'write'}), invalid);
expect_error (@() __dxf__ ('Write', 'a.dxf', {}, {}, 'geom.write'), "__dxf__: unknown command 'Write'.");
expect_error (@() __dxf__ ('', 'a.dxf', 'c'), "__dxf__: unknown command ''.");
expect_error (@() __dxf__ ('readgeom2', 'a.dxf', 'c'), "__dxf__: unknown command 'readgeom2'.");

% Argument counts are checked by each command, before the caller is taken.
expect_error (@() __dxf__ ('readgeom', 'a.dxf'), invalid);
expect_error (@() __dxf__ ('readgeom', 'a.dxf', 'c', 'd'), invalid);
expect_error (@() __dxf__ ('readdraw', 'a.dxf'), invalid);
expect_error (@() __dxf__ ('write', 'a.dxf', {}, {}), invalid);
expect_error (@() __dxf__ ('write', 'a.dxf', {}, {}, 'c', 'd'), invalid);

% Each command takes its caller from its last argument: every message of a
% command begins with it, and a caller text is never a format.
for caller = {'geom.write', '%s%d%n', ''}
  c = caller{1};
  for args = {{'write', 5, {}, {}, c}, {'readgeom', 5, c}, {'readdraw', 5, c}}
    msg = errmsg (@() __dxf__ (args{1}{:}));
    assert (strncmp (msg, [c ': '], numel (c) + 2), msg);
  end
end

[h, format] = get_help_text ('__dxf__');
assert (format, 'texinfo');
assert (h, "\n@deftypefn {} {} __dxf__ (@dots{})\nRead and write ASCII DXF for the tavorine package.  Internal.\n@end deftypefn");
