% readgeom: paths and regions that the package wrote as groups come back as
% one object each, at the place of their first member, in their frames;
% groups that cannot be restored leave their members single.
[d, cleanup] = scratchdir ();
read = @(f) __dxf__ ('readgeom', f, 'geom.read');

% A file laid out as the write command lays it out, and the same file after
% another program (ezdxf) read and saved it: new reactors and dictionaries,
% group members listed in another order.
for name = {'written_groups.dxf', 'foreign_groups.dxf'}
  [o, l, t, s, c] = read (fullfile (pwd (), 'data', name{1}));
  assert (t, {'LINE', 'GROUP', 'GROUP', 'LWPOLYLINE'}, name{1});
  assert (l, {'0', 'paths', 'regions', '0'});
  assert (s, cell (1, 0));
  assert (c, zeros (1, 0));
  path = o{2};
  assert (class (path), 'geom.Path');
  assert (! path.Closed);
  assert (path.UCS.Origin, [0 0 5]);
  assert (path.UCS.Normal, [0 0 1]);
  V = path.Vertices(:, 1:2);
  assert (rows (V), 6);
  assert (sortrows ([V(1, :); V(end, :)]), [-5 5; 0 0]);
  assert (sortrows (V), sortrows ([0 0; 10 0; 10 10; 0 10; 0 5; -5 5]), 1e-9);
  region = o{3};
  assert (class (region), 'geom.Region');
  assert (numel (region.Holes), 1);
  assert (region.UCS.Origin, [0 0 0]);
  assert (o{4}.Vertices, [0 0 0; 10 0 0]);
  assert (o{4}.UCS.Origin, [50 0 0]);
  assert (o{4}.UCS.XAxis, [0 1 0]);
end

% Restored and dropped groups side by side.
line = @(h, a, b) {0, 'LINE', 5, h, 10, a(1), 20, a(2), 11, b(1), 21, b(2)};
grp = @(cls, handles, varargin) [{0, 'GROUP'}, reshape([num2cell(340 * ones(1, numel (handles))); handles], 1, []), ...
                                 {1001, 'TAVORINE', 1000, cls}, varargin];
e = [line('A', [0 0], [1 0]), {0, 'HATCH', 5, 'A0'}, line('b', [1 0], [1 1]), ...  % path of A, b (and a hatch)
     line('C', [5 0], [6 0]), ...                   % its group names a missing handle
     line('D', [7 0], [8 0]), ...                   % its group overlaps the first
     line('E', [9 0], [9 1]), ...                   % its group is a polyline's
     line('F', [0 5], [1 5]), {67, 1}, ...          % in paper space
     {0, 'HATCH', 5, '10'}, ...                     % a group of only a hatch
     line('11', [0 9], [1 9]), line('12', [1 9], [1 10]), ...  % a region with a gap
     line('13', [0 0], [2 0]), line('14', [2 0], [2 3]), ...   % a path in a turned frame
     line('15', [0 0], [2 0]), line('16', [2 0], [2 3])];      % the same, x axis of length 2
turned = {1011, 0, 1021, 0, 1031, 0, 1013, 0, 1023, 1, 1033, 0, 1013, 0, 1023, 0, 1033, 1};
long = turned; long{10} = 2;  % first direction (0, 2, 0)
objs = [grp('geom.Path', {'B', 'a0', ' a'}), grp('geom.Path', {'C', 'ZZ'}), ...
        grp('geom.Path', {'A', 'D'}), grp('geom.Polyline', {'E'}), grp('geom.Path', {'F'}), ...
        grp('geom.Region', {'10'}), grp('geom.Region', {'11', '12'}), ...
        {0, 'GROUP', 340, '11', 340, '12'}, ...     % not the package's: ignored
        grp('geom.Path', {'13', '14'}, turned{:}), grp('geom.Path', {'16', '15'}, long{:})];
f = readgeom_dxf (d, 0, 'SECTION', 2, 'ENTITIES', e{:}, 0, 'ENDSEC', ...
                  0, 'SECTION', 2, 'OBJECTS', objs{:}, 0, 'ENDSEC', 0, 'EOF');
[o, l, t, s, c] = read (f);
assert (t, {'GROUP', 'LINE', 'LINE', 'LINE', 'LINE', 'LINE', 'GROUP', 'GROUP'});
assert (s, {'LINE in paper space', 'invalid HATCH'});
assert (c, [1 1]);
assert (class (o{1}), 'geom.Path');
assert (sortrows (o{1}.Vertices(:, 1:2)), [0 0; 1 0; 1 1], 1e-12);
assert (o{2}.Vertices(:, 1:2), [5 0; 6 0]);
assert (o{5}.Vertices(:, 1:2), [0 9; 1 9]);
% In the turned frame the path's points read (0, 0), (0, -2), (3, -2).
assert (o{7}.UCS.XAxis, [0 1 0], 1e-12);
assert (sortrows (o{7}.Vertices(:, 1:2)), [0 -2; 0 0; 3 -2], 1e-12);
assert (o{8}.UCS.XAxis, [1 0 0], 1e-12);
assert (sortrows (o{8}.Vertices(:, 1:2)), [0 0; 2 0; 2 3], 1e-12);
% A group whose first member lies in paper space is dropped: that member is
% counted as paper space, the others come back one by one.
e = [line('P', [0 0], [1 0]), {67, 1}, line('Q', [1 0], [1 1]), line('R', [1 1], [0 1])];
objs = grp('geom.Path', {'P', 'Q', 'R'});
f = readgeom_dxf (d, 0, 'SECTION', 2, 'ENTITIES', e{:}, 0, 'ENDSEC', ...
                  0, 'SECTION', 2, 'OBJECTS', objs{:}, 0, 'ENDSEC', 0, 'EOF');
[o, l, t, s, c] = read (f);
assert (t, {'LINE', 'LINE'});
assert ({s, c}, {{'LINE in paper space'}, 1});
assert (o{1}.Vertices(:, 1:2), [1 0; 1 1]);
assert (o{2}.Vertices(:, 1:2), [1 1; 0 1]);
disp ('done');
