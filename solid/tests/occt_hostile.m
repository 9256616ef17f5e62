% Hostile numbers and rows, one path each: every row runs in an Octave of
% its own under a time and memory limit, must end with the exact message and
% leave that Octave alive. A crash, a hang or an allocation of gigabytes
% fails the row instead of this script.
build = fileparts (which ('__occt__'));
data = [fileparts(mfilename ('fullpath')) '/data/'];
% A square profile 1 to 2 along x with one corner's y given, and an open
% straight path.
sq = ['p = @(v) struct (''vertices'', v, ''midpoints'', NaN (rows (v), 3), ''splines'', {cell(1, rows (v))}, ''closed'', rows (v) > 2);' ...
      'r = @(y) struct (''frame'', [0 0 0; 1 0 0; 0 1 0; 0 0 1], ''outline'', p ([1 0 0; 2 0 0; 2 1 0; 1 y 0]), ''holes'', {{}});'];
table = {
  % sizes, angles and positions that are not finite, and a size as text
  's = __occt__ (''sphere'', ''c'', NaN);', 'c: sizes must be finite.'
  's = __occt__ (''box'', ''c'', ''1'', 1, 1);', 'c: sizes must be numbers.'
  's = __occt__ (''wedge'', ''c'', 1, 1, 1, [0 0 Inf 1]);', 'c: sizes must be finite.'
  'b = __occt__ (''box'', ''c'', 1, 1, 1); __occt__ (''gscale'', ''c'', b, [1 -Inf 1], [0 0 0]);', 'c: sizes must be finite.'
  'b = __occt__ (''box'', ''c'', 1, 1, 1); __occt__ (''rotate'', ''c'', b, Inf, [0 0 1], [0 0 0]);', 'c: angles must be finite.'
  'b = __occt__ (''box'', ''c'', 1, 1, 1); __occt__ (''translate'', ''c'', b, [0 NaN 0]);', 'c: positions must be finite.'
  'b = __occt__ (''box'', ''c'', 1, 1, 1); __occt__ (''place'', ''c'', b, [-Inf 0 0; 1 0 0; 0 1 0; 0 0 1]);', 'c: positions must be finite.'
  % a direction with a NaN entry is no direction
  'b = __occt__ (''box'', ''c'', 1, 1, 1); __occt__ (''mirror'', ''c'', b, [NaN 0 1], [0 0 0]);', 'c: Open CASCADE failed: gp_Dir() - input vector has zero norm (Standard_ConstructionError).'
  % meshing: too many segments, a box that is not finite, a NaN deflection
  's = __occt__ (''sphere'', ''c'', 1e200); __occt__ (''tessellate'', ''c'', s, 0.1, 20);', 'c: Open CASCADE could not triangulate the shape.'
  's = __occt__ (''sphere'', ''c'', 1e200); s = __occt__ (''scale'', ''c'', s, 1e200, [0 0 0]); __occt__ (''points'', ''c'', s, 1, 20);', 'c: Open CASCADE could not triangulate the shape.'
  's = __occt__ (''sphere'', ''c'', 1); __occt__ (''tessellate'', ''c'', s, NaN, 20);', 'c: the deflection must be a positive finite number.'
  % numbers that are not finite in regions and paths: a sweep or a helix of a
  % NaN profile never returned and ignored SIGTERM, a loft spoke Open
  % CASCADE's French, an origin of NaN left no region
  sprintf('%s __occt__ (''sweep'', ''c'', r(NaN), p([0 0 0; 0 0 5]));', sq), 'c: path vertices must be finite.'
  sprintf('%s __occt__ (''helix'', ''c'', r(NaN), 3, 2, 1);', sq), 'c: path vertices must be finite.'
  sprintf('%s __occt__ (''sweep'', ''c'', r(1), p([0 0 0; 0 Inf 5]));', sq), 'c: path vertices must be finite.'
  sprintf('%s __occt__ (''loft'', ''c'', {r(1), r(NaN)}, true);', sq), 'c: path vertices must be finite.'
  sprintf('%s __occt__ (''extrude'', ''c'', setfield (r(1), ''frame'', [NaN 0 0; 1 0 0; 0 1 0; 0 0 1]), 1, 0, 0, 0);', sq), 'c: positions must be finite.'
  % paths Open CASCADE builds no wire of: no segment, a segment of no
  % length (two equal vertices, a profile of 1e-300), a spine of 1e300
  sprintf('%s __occt__ (''sweep'', ''c'', r(1), p([0 0 0]));', sq), 'c: a path must have at least one segment.'
  sprintf('%s __occt__ (''sweep'', ''c'', r(1), p([0 0 0; 0 0 0]));', sq), 'c: the ends of a path segment must lie more than 1e-07 apart.'
  sprintf('%s __occt__ (''sweep'', ''c'', setfield (r(1), ''outline'', p(1e-300 * [1 0 0; 2 0 0; 2 1 0; 1 1 0])), p([0 0 0; 0 0 5]));', sq), 'c: the ends of a path segment must lie more than 1e-07 apart.'
  sprintf('%s __occt__ (''sweep'', ''c'', r(1), p([0 0 0; 0 0 1e300]));', sq), 'c: path coordinates must stay within 1e+99.'
  % a shape so far out that the plane cut around it reaches past 1e100
  'b = __occt__ (''box'', ''c'', 5e99, 1, 1); __occt__ (''projection'', ''c'', b, [0 0 0; 1 0 0; 0 1 0; 0 0 1]);', 'c: the shape''s coordinates must stay within 1e+99.'
  'b = __occt__ (''box'', ''c'', 1, 1, 1); __occt__ (''section'', ''c'', b, [0 -2e99 0.5; 1 0 0; 0 1 0; 0 0 1]);', 'c: the shape''s coordinates must stay within 1e+99.'
  % results that would carry numbers that are not finite: a face of no area,
  % a solid of NaN volume, no region, a placement written as NaN
  '[x, y] = meshgrid (0:3); z = x .* y; z(2, 2) = NaN; __occt__ (''surface'', ''c'', x, y, z, 0, 0);', 'c: X, Y and Z must be finite.'
  '[x, y] = meshgrid (0:3); __occt__ (''surface'', ''c'', x, y, x .* y / 10, Inf, 0);', 'c: the thicknesses must be finite.'
  'b = __occt__ (''box'', ''c'', 1, 1, 1); __occt__ (''shell'', ''c'', b, 6, Inf);', 'c: the thicknesses must be finite.'
  'b = __occt__ (''box'', ''c'', 1, 1, 1); __occt__ (''shell'', ''c'', b, 6, 0.1, false, 5, NaN);', 'c: the thicknesses must be finite.'
  sprintf('%s __occt__ (''offset2d'', ''c'', r(1), Inf, 1, [0 0 0; 1 0 0; 0 1 0; 0 0 1]);', sq), 'c: the distance must be finite.'
  sprintf('%s __occt__ (''offset2d'', ''c'', r(1), 1e300, 1, [0 0 0; 1 0 0; 0 1 0; 0 0 1]);', sq), 'c: the distance must lie between -1e+100 and 1e+100.'
  sprintf('%s __occt__ (''offset2d'', ''c'', r(1), -1e300, 1, [0 0 0; 1 0 0; 0 1 0; 0 0 1]);', sq), 'c: the distance must lie between -1e+100 and 1e+100.'
  'b = __occt__ (''box'', ''c'', 1, 1, 1); __occt__ (''section'', ''c'', b, [0 0 NaN; 1 0 0; 0 1 0; 0 0 1]);', 'c: positions must be finite.'
  'b = __occt__ (''box'', ''c'', 1, 1, 1); __occt__ (''projection'', ''c'', b, [Inf 0 0; 1 0 0; 0 1 0; 0 0 1]);', 'c: positions must be finite.'
  'b = __occt__ (''box'', ''c'', 1, 1, 1); __occt__ (''writeassembly'', ''c'', [tempname() ''.step''], {''p'', ''q''}, {b, uint8([])}, {[], []}, {{}, {}}, {[], [1 NaN 0 0 0 0 1 1 0 0 0 1 0]}, {{}, {''c''}});', 'c: component positions must be finite.'
  % the command's own words, not a wrong cause or Open CASCADE's internals
  '__occt__ (''polyhedron'', ''c'', [0 0 0; 1 0 0; 0 1 0; 0 0 NaN], [1 3 2; 1 2 4; 2 3 4; 3 1 4], false);', 'c: the vertices must be finite.'
  'b = __occt__ (''box'', ''c'', 1, 1, 1); __occt__ (''writestep'', ''c'', b, [tempname() ''.step''], ''m'', [2 0 0], {});', 'c: colour values must lie between 0 and 1.'
  'b = __occt__ (''box'', ''c'', 1, 1, 1); __occt__ (''writestep'', ''c'', b, [tempname() ''.step''], ''m'', [0.5 NaN 0], {});', 'c: colour values must lie between 0 and 1.'
  '__occt__ (''writestep'', ''c'', uint8 ([]), [tempname() ''.step''], ''m'', [], {});', 'c: the shape is empty; there is nothing to write.'
  % rows whose hash was recomputed: a count of gigabytes, a wild orientation
  sprintf('f = fopen (''%shuge-count.row''); r = fread (f, Inf, ''uint8=>uint8'')''; fclose (f); __occt__ (''count'', ''c'', r, ''face'');', data), 'c: shape data is damaged, or was not made by this version of the package.'
  sprintf('f = fopen (''%sbad-orientation.row''); r = fread (f, Inf, ''uint8=>uint8'')''; fclose (f); __occt__ (''count'', ''c'', r, ''face'');', data), 'c: shape data is damaged, or was not made by this version of the package.'
};
bad = {};
for i = 1:rows (table)
  code = sprintf ('addpath (''%s''); try, %s disp (''no error''); catch e, disp (e.message); end, disp (''alive'');', build, table{i, 1});
  script = [tempname() '.m'];
  fid = fopen (script, 'w'); fputs (fid, code); fclose (fid);
  % 1.5 GB of address space is ample for Octave and these rows; a row deaf
  % to SIGTERM is killed 5 s later.
  [status, out] = system (sprintf ('ulimit -v 1500000; timeout -k 5 60 octave-cli -q --norc --no-history %s 2>&1', script));
  delete (script);
  want = sprintf ('%s\nalive\n', table{i, 2});
  if (status != 0 || ! strcmp (out, want))
    bad{end+1} = sprintf ('row %d (status %d): %s', i, status, out);
  end
end
if (! isempty (bad))
  error ('%s\n', bad{:});
end
