% A draw.Drawing written: each entity kind with its defaults, dimensions
% as "*D" blocks or plain graphics, blocks once per name, groups at the top
% only, the layers, the R12 refusals and Blocks expand.
[dir, cleanup] = scratchdir ();
f = fullfile (dir, 'drawing.dxf');
who = 'draw.Drawing.write';
drawcalls ('reset');
function r = records (f, d, section, varargin)
  __dxf__ ('write', f, {d}, varargin, 'draw.Drawing.write');
  r = write_records (f, section);
end
function d = holding (varargin)
  % A drawing whose Entities is the struct built from the given fields.
  d = draw.Drawing ('t');
  d.Entities = struct (varargin{:});
end
function [names, heads] = blocknames (b)
  % The BLOCK records of a BLOCKS section but the two layouts, and their names.
  heads = b(strcmp ({b.type}, 'BLOCK'));
  names = arrayfun (@(h) write_text (h, 2){1}, heads, 'UniformOutput', false);
  keep = ! strcmp (names, '*Model_Space') & ! strcmp (names, '*Paper_Space');
  names = names(keep);
  heads = heads(keep);
end
function assertgroups (e, want, what)
  % want: {code, values} pairs; values [] means the code is absent.
  for k = 1:2:numel (want)
    c = want{k};
    if (ischar (want{k + 1}) || iscell (want{k + 1}))
      got = write_text (e, c);
      w = cellstr (want{k + 1});
      if (isempty (want{k + 1}))
        w = cell (1, 0);
      end
    else
      got = write_value (e, c);
      w = want{k + 1};
      if (isempty (w))
        w = zeros (1, 0);
      end
    end
    assert (isequal (got, w), '%s: group %d is %s', what, c, disp (got));
  end
end

% Entities by kind, with what their fields leave out; each row: the fields,
% the entity types written, and groups of the first one.
lw = {'lineweight', []};
sq = geom.Path ([0 0; 4 0; 4 3], 'Closed', true);
rg = geom.Region (sq);
cases = {
  {'type', 'blob', 'pts', [0 0], lw{:}},                     {},         {}
  {'type', '', 'pts', [0 0], lw{:}},                         {},         {}
  {'pts', [0 0], lw{:}},                                     {},         {}
  {'type', 5, 'pts', [0 0], lw{:}},                          {},         {}
  {'type', 'Line', 'pts', [0 0; 1 1], lw{:}},                {},         {}
  % Layer, linetype and colour: absent, by layer in any case, others kept.
  {'type', 'line', 'pts', [0 0; 1 2], lw{:}},                {'LINE'},   {8, '0', 6, {}, 62, [], 370, [], 10, 0, 20, 0, 11, 1, 21, 2}
  {'type', 'line', 'pts', [0 0 9; 1 2 9], 'layer', 'walls', 'linetype', 'bylayer', 'colour', 3.9, lw{:}}, ...
                                                             {'LINE'},   {8, 'walls', 6, {}, 62, 3, 30, 0, 31, 0}
  {'type', 'point', 'pts', [5 6], 'linetype', 'byblock', 'colour', 256, lw{:}}, ...
                                                             {'POINT'},  {6, 'BYBLOCK', 62, [], 10, 5, 20, 6}
  {'type', 'point', 'pts', [5 6], 'linetype', 'Dashed', 'colour', [0 5], 'layer', 7, lw{:}}, ...
                                                             {'POINT'},  {8, '0', 6, 'Dashed', 62, 0}
  {'type', 'circle', 'pts', [1 2], lw{:}},                   {'CIRCLE'}, {10, 1, 20, 2, 40, 0}
  {'type', 'arc', 'pts', [1 2], 'radius', 3, 'angles', [-90 450], lw{:}}, ...
                                                             {'ARC'},    {40, 3, 50, 270, 51, 90}
  % Texts: height 2.5, no text and no angle by default.
  {'type', 'text', 'pts', [1 2], lw{:}},                     {'TEXT'},   {40, 2.5, 1, {''}, 50, []}
  {'type', 'text', 'pts', [1 2], 'text', 'µm', 'height', 4, 'angle', 30, lw{:}}, ...
                                                             {'TEXT'},   {40, 4, 1, '\U+00B5m', 50, 30}
  {'type', 'insert', 'pts', [1 2], 'block', 'Door', lw{:}},  {'INSERT'}, {2, 'Door', 41, [], 50, []}
  {'type', 'insert', 'pts', [1 2], 'block', 'Door', 'scale', 2, 'angle', 90, lw{:}}, ...
                                                             {'INSERT'}, {41, 2, 42, 2, 43, 2, 50, 90}
  % Bulges: the last one of an open polyline is dropped, a short row pads 0.
  {'type', 'polyline', 'pts', [0 0; 1 0; 1 1], 'bulge', [1 1 1], 'closed', 0, lw{:}}, ...
                                                             {'LWPOLYLINE'}, {70, 0, 42, [1 1]}
  {'type', 'polyline', 'pts', [0 0; 1 0; 1 1], 'bulge', [1 1 1], 'closed', 1, lw{:}}, ...
                                                             {'LWPOLYLINE'}, {70, 1, 42, [1 1 1]}
  {'type', 'polyline', 'pts', [0 0; 1 0; 1 1], 'bulge', 1, 'closed', true, lw{:}}, ...
                                                             {'LWPOLYLINE'}, {70, 1, 42, 1, 10, [0 1 1], 20, [0 0 1]}
  {'type', 'polyline', 'pts', [0 0; 1 0; 1 1], lw{:}},       {'LWPOLYLINE'}, {70, 0, 42, []}
  % Ellipses: the longer radius is the major axis.
  {'type', 'ellipse', 'pts', [1 1], 'radius', [2 5], 'angle', 0, lw{:}}, ...
                                                             {'ELLIPSE'}, {11, 0, 21, 5, 40, 0.4, 41, 0, 42, 2 * pi, 230, 1}
  {'type', 'ellipse', 'pts', [1 1], 'radius', [5 2], lw{:}}, {'ELLIPSE'}, {11, 5, 21, 0, 40, 0.4}
  {'type', 'ellipse', 'pts', [1 1], 'radius', [2; 4], 'angle', 90, lw{:}}, ...
                                                             {'ELLIPSE'}, {11, -4, 21, 0, 40, 0.5}
  % Hatches: ANSI31 at spacing 2.5 by default, and no boundary.
  {'type', 'hatch', 'shape', rg, lw{:}},                     {'HATCH'},  {2, 'ANSI31', 41, 2.5 / 3.175, 52, 0}
  {'type', 'hatch', 'shape', rg, 'pattern', 'cross', 'spacing', 1, 'angle', 10, lw{:}}, ...
                                                             {'HATCH'},  {2, 'CROSS', 52, 10, 53, [10 100]}
  {'type', 'region', 'shape', rg, lw{:}},                    {'LWPOLYLINE'}, {70, 1}
  {'type', 'path', 'shape', sq, lw{:}},                      {'LINE', 'LINE', 'LINE'}, {10, 0, 11, 4}
  {'type', 'spline', 'shape', geom.Spline([0 0; 1 1; 2 0]), lw{:}}, {'SPLINE'}, {1001, {}}
};
for k = 1:rows (cases)
  [fields, types, groups] = cases{k, :};
  e = records (f, holding (fields{:}), 'ENTITIES');
  label = sprintf ('case %d', k);
  assert ({e.type}, types, label);
  if (! isempty (types))
    near = @(a, b) isequal (size (a), size (b)) && all (abs (a - b) <= 1e-12);
    for g = 1:2:numel (groups)
      if (isnumeric (groups{g + 1}) && ! isempty (groups{g + 1}))
        got = write_value (e(1), groups{g});
        assert (near (got, groups{g + 1}), '%s: group %d is %s', label, groups{g}, mat2str (got));
      else
        assertgroups (e(1), groups(g:g + 1), label);
      end
    end
  end
end

% Lineweights of entities: by layer is not written.
weights = {0.07, 5; 0.25, 25; 2.5, 211; 'ByBlock', -2; 'BYBLOCK', -2; 'byLayer', []; ...
           'thick', []; [], []; -1, 0; true, 100};
for k = 1:rows (weights)
  e = records (f, holding ('type', 'point', 'pts', [0 0], 'lineweight', weights(k, 1)), 'ENTITIES');
  assert (isequal (write_value (e, 370), reshape (weights{k, 2}, 1, [])), 'lineweight %d', k);
end

% Dimensions: with *D4 among the blocks, two dimensions make *D5 and *D6,
% written before the drawing's own blocks. Their graphics are by block on
% layer 0; the DIMENSION has the entity's attributes and 70 = type + 32.
d = draw.Drawing ('top');
d = block (d, '*D4', line (draw.Drawing ('old'), [0 0], [1 1]));
d.Layer = 'dims';
d.Colour = 2;
d.LineWeight = 0.5;
d = dim (d, [0 0], [10 0], 5, 'horizontal', '');
d.Linetype = 'DASHED';
d = radius (d, [0 0], 5, 90, 'R5');
d = centremark (d, [0 0], 1);
drawcalls ('reset');
e = records (f, d, 'ENTITIES', 'DimScale', 2);
assert ({e.type}, {'DIMENSION', 'DIMENSION', 'LINE', 'LINE'});
assert ({drawcalls().name}, {'__ornament__', '__ornament__', '__ornament__'});
assert ({drawcalls().args}, {{1, 2}, {2, 2}, {3, 2}});
assertgroups (e(1), {2, '*D5', 3, 'TAVORINE', 8, 'dims', 62, 2, 370, 50, 6, {}, 70, 32, 1, {''}, ...
                     10, 10, 20, 5, 13, 0, 23, 0, 14, 10, 24, 0, 50, 0}, 'dim');
assertgroups (e(2), {2, '*D6', 6, 'DASHED', 70, 36, 1, 'R5', 15, 0, 25, 0, 10, 0, 20, 5}, 'radius');
% The centre mark has no definition: plain lines in the entity's attributes.
assertgroups (e(3), {8, 'dims', 6, 'DASHED', 62, 2, 370, 50}, 'centre mark');
b = write_records (f, 'BLOCKS');
[names, heads] = blocknames (b);
assert (names, {'*D5', '*D6', '*D4'});
assert (arrayfun (@(h) write_value (h, 70), heads), [1 1 0]);
inside = b(! strcmp ({b.type}, 'BLOCK') & ! strcmp ({b.type}, 'ENDBLK'));
assert ({inside.type}, {'LINE', 'LINE', 'LINE', 'LINE', 'LINE', 'TEXT', 'LINE', 'TEXT', 'LINE'});
for k = 1:numel (inside) - 1
  assertgroups (inside(k), {8, '0', 6, 'BYBLOCK', 62, 0, 370, -2}, sprintf ('dimension graphics %d', k));
end
t = inside(6);
assert ({write_value(t, 40), write_text(t, 1)}, {5, {'10'}});
% The old block keeps its own attributes.
assertgroups (inside(end), {8, '0', 6, {}, 62, [], 370, []}, 'block *D4');
% In R12 the DIMENSION holds all six points and its block has flags 1.
__dxf__ ('write', f, {d}, {'Version', 'R12'}, who);
e = write_records (f, 'ENTITIES');
assert (e(1).codes, [8 62 2 3 10 20 30 11 21 31 13 23 33 14 24 34 15 25 35 16 26 36 70 1 50]);
b = write_records (f, 'BLOCKS');
assert (write_value (b(1), 70), 1);
% Exploded: the graphics are plain entities in the dimension's attributes.
e = records (f, d, 'ENTITIES', 'Dimensions', 'explode');
assert ({e.type}, {'LINE', 'LINE', 'LINE', 'LINE', 'LINE', 'TEXT', 'LINE', 'TEXT', 'LINE', 'LINE'});
assert (all (arrayfun (@(r) strcmp (write_text (r, 8){1}, 'dims') && write_value (r, 62) == 2, e)));
assert (blocknames (write_records (f, 'BLOCKS')), {'*D4'});
% The nested *d12 of a *D3 counts; *D, *DX5 and ten characters do not.
old = draw.Drawing ('old');
inner = block (block (block (old, '*d12', old), '*D', old), '*DX5', old);
d2 = dim (block (block (draw.Drawing ('top'), '*D3', inner), '*D12345678', old), [0 0], [1 0], 1, 'aligned', '');
e = records (f, d2, 'ENTITIES');
assert (write_text (e, 2), {'*D13'});

% Blocks: one per name, case aside, when the drawings are equal; nested
% blocks after every block of the drawing above them.
door = line (draw.Drawing ('Door'), [0 0], [1 0]);
frame = insert (block (draw.Drawing ('Frame'), 'door', door), 'door', [0 0], 0, 1);
wall = block (line (draw.Drawing ('Wall'), [0 0], [0 9]), 'DOOR', door);
d = block (block (block (draw.Drawing ('top'), 'Frame', frame), 'FRAME', frame), 'Wall', wall);
drawcalls ('reset');
assert (blocknames (records (f, d, 'BLOCKS')), {'Frame', 'Wall', 'door'});
assert ({drawcalls().name}, {'isequal', 'isequal'});
other = line (frame, [5 5], [6 6]);
fid = fopen (f, 'w');
fputs (fid, 'old');
fclose (fid);
expect_error (@() __dxf__ ('write', f, {block(d, 'frame', other)}, {}, who), ...
              [who ': two different blocks are named ''frame'', and a file holds one block of a name.']);
expect_error (@() __dxf__ ('write', f, {block(block(draw.Drawing ('t'), 'Door', other), 'Frame', frame)}, {}, who), ...
              [who ': two different blocks are named ''door'', and a file holds one block of a name.']);
assert (fileread (f), 'old');

% Paths and regions form groups of the class alone, at the top only.
d = region (path (draw.Drawing ('top'), sq), rg);
d = block (d, 'P', path (draw.Drawing ('P'), sq));
g = path (draw.Drawing ('g'), sq);
d = leader (d, [0 0; 1 1], '');
drawcalls ('give', '__ornament__', 1, {g, []});
__dxf__ ('write', f, {d}, {}, who);
o = write_records (f, 'OBJECTS');
groups = o(strcmp ({o.type}, 'GROUP'));
assert (numel (groups), 2);
assert (arrayfun (@(r) numel (write_text (r, 340)), groups), [3 1]);
assert ({groups(1).values(find (groups(1).codes == 1001):end), groups(2).values(find (groups(2).codes == 1001):end)}, ...
        {{'TAVORINE', 'geom.Path'}, {'TAVORINE', 'geom.Region'}});
e = write_records (f, 'ENTITIES');
assert (sum (arrayfun (@(r) any (r.codes == 102), e)), 4);
assert (numel (e), 3 + 1 + 3);

% R12 refuses the kinds it cannot hold, in a block too; the old file stays.
fid = fopen (f, 'w');
fputs (fid, 'old');
fclose (fid);
refused = {
  @(d) ellipse (d, [0 0], 2, 1, 0),        'an ellipse'
  @(d) spline (d, geom.Spline ([0 0; 1 1; 2 0])), 'a spline'
  @(d) path (d, sq),                       'a path'
  @(d) region (d, rg),                     'a region'
  @(d) hatch (d, rg, 'ANSI31', 0, 1),      'a hatch'
};
for k = 1:rows (refused)
  d = refused{k, 1} (draw.Drawing ('t'));
  expect_error (@() __dxf__ ('write', f, {d}, {'Version', 'R12'}, who), [who ': R12 cannot hold ' refused{k, 2} '.']);
  d = block (draw.Drawing ('t'), 'B', d);
  expect_error (@() __dxf__ ('write', f, {d}, {'Version', 'R12'}, who), [who ': R12 cannot hold ' refused{k, 2} '.']);
end
assert (fileread (f), 'old');

% Blocks expand: the package expands the drawing; no block is written.
d = insert (block (point (draw.Drawing ('top'), [1 1]), 'Door', door), 'Door', [10 5], 90, 2);
drawcalls ('reset');
__dxf__ ('write', f, {d}, {'Blocks', 'expand'}, who);
assert ({drawcalls().name}, {'expand'});
e = write_records (f, 'ENTITIES');
assert ({e.type}, {'POINT', 'LINE'});
assert ([write_value(e(2), 10), write_value(e(2), 20), write_value(e(2), 11), write_value(e(2), 21)], [10 5 10 7], 1e-12);
assert (isempty (blocknames (write_records (f, 'BLOCKS'))));

% Layers: declared in order after "0", then those the entities use; hidden
% ones with the colour negated, unplotted ones with 290 0, lineweights by
% lwcode, empty -3; no 370 and no 290 in R12.
d = layer (draw.Drawing ('top'), 'thin', 'LineWeight', 0.07, 'Linetype', 'DASHED');
d = layer (d, 'mid', 'Colour', 3, 'LineWeight', 0.255, 'Visible', false);
d = layer (d, 'wide', 'LineWeight', 2.5, 'Plot', false);
d = layer (d, 'plain');
d = layer (d, 'neg');
d = layer (d, 'byblock');
d = layer (d, 'text');
d.Layers(5).lineweight = -1;
d.Layers(6).lineweight = 'ByBlock';
d.Layers(7).lineweight = 'thick';
d.Layer = 'extra';
d = point (d, [0 0]);
for v = {'R2000', 'R12'}
  t = records (f, d, 'TABLES', 'Version', v{1});
  L = t(strcmp ({t.type}, 'LAYER'));
  assert (arrayfun (@(r) write_text (r, 2){1}, L, 'UniformOutput', false), ...
          {'0', 'thin', 'mid', 'wide', 'plain', 'neg', 'byblock', 'text', 'extra'});
  assert (arrayfun (@(r) write_value (r, 62), L), [7 7 -3 7 7 7 7 7 7]);
  continuous = {'Continuous', 'CONTINUOUS'}{1 + strcmp (v{1}, 'R12')};
  assert (arrayfun (@(r) write_text (r, 6){1}, L, 'UniformOutput', false), ...
          [{continuous, 'DASHED'}, repmat({continuous}, 1, 7)]);
  if (strcmp (v{1}, 'R2000'))
    assert (arrayfun (@(r) write_value (r, 370), L), [-3 5 25 211 -3 0 -2 -1 -3]);
    assert (arrayfun (@(r) isequal (write_value (r, 290), 0), L), logical ([0 0 0 1 0 0 0 0 0]));
  else
    assert (! any (arrayfun (@(r) any (r.codes == 370 | r.codes == 290), L)));
  end
  lt = t(strcmp ({t.type}, 'LTYPE'));
  assert (any (arrayfun (@(r) strcmp (write_text (r, 2){1}, 'DASHED'), lt)));
end
drawcalls ('reset');
disp ('done');
