% The draw.Drawing stand-in: entities with the current attributes, layers,
% blocks, moves, expand, __ornament__, isequal, and the call log and hooks
% of drawcalls.
drawcalls ('reset');
fields = {'type'; 'layer'; 'linetype'; 'colour'; 'lineweight'; 'pts'; 'shape'; 'radius'; ...
          'angles'; 'angle'; 'pattern'; 'spacing'; 'bulge'; 'closed'; 'height'; 'text'; ...
          'block'; 'scale'};
d = draw.Drawing ('top');
assert ({d.Name, d.Layer, d.Linetype, d.Colour, d.LineWeight}, {'top', '0', 'byLayer', 256, 'byLayer'});
assert (size (d.Entities), [1 0]);
assert (fieldnames (d.Entities), fields);
assert (size (d.Layers), [1 0]);
assert (fieldnames (d.Layers), {'name'; 'colour'; 'linetype'; 'lineweight'; 'visible'; 'plot'});
assert ({size(d.Blocks), fieldnames(d.Blocks)}, {[1 0], {'name'; 'drawing'}});

% Each method adds one entity: its kind, the fields it fills, and [] in
% every other field.
sq = geom.Path ([0 0; 1 0; 1 1], 'Closed', true);
rg = geom.Region (sq);
sp = geom.Spline ([0 0; 1 1; 2 0]);
cases = {
  @(d) point (d, [1 2]),                          'point',      {'pts', [1 2]}
  @(d) line (d, [0 0], [3 4]),                    'line',       {'pts', [0 0; 3 4]}
  @(d) circle (d, [1 1], 2),                      'circle',     {'pts', [1 1], 'radius', 2}
  @(d) arc (d, [1 1], 2, 30, 120),                'arc',        {'pts', [1 1], 'radius', 2, 'angles', [30 120]}
  @(d) ellipse (d, [0 1], 5, 2, 30),              'ellipse',    {'pts', [0 1], 'radius', [5 2], 'angle', 30}
  @(d) spline (d, sp),                            'spline',     {'shape', sp}
  @(d) path (d, sq),                              'path',       {'shape', sq}
  @(d) region (d, rg),                            'region',     {'shape', rg}
  @(d) hatch (d, rg, 'ANSI37', 45, 3),            'hatch',      {'shape', rg, 'pattern', 'ANSI37', 'angle', 45, 'spacing', 3}
  @(d) text (d, [1 2], 'Hi', 2.5, 90),            'text',       {'pts', [1 2], 'text', 'Hi', 'height', 2.5, 'angle', 90}
  @(d) insert (d, 'Door', [5 6], 30, 2),          'insert',     {'block', 'Door', 'pts', [5 6], 'angle', 30, 'scale', 2}
  @(d) dim (d, [0 0], [10 0], 7, 'horizontal', ''), 'dim',      {'pts', [0 0; 10 0], 'radius', 7, 'angle', 0, 'text', ''}
  @(d) dim (d, [0 0], [0 9], -4, 'vertical', 'x'),  'dim',      {'pts', [0 0; 0 9], 'radius', -4, 'angle', 90, 'text', 'x'}
  @(d) dim (d, [0 0], [3 4], 5, 'aligned', ''),   'dim',        {'pts', [0 0; 3 4], 'radius', 5, 'angle', NaN, 'text', ''}
  @(d) angdim (d, [0 0], [1 0], [0 1], 2, 'a'),   'angdim',     {'pts', [0 0; 1 0; 0 1], 'radius', 2, 'text', 'a'}
  @(d) diam (d, [1 1], 5, 0, ''),                 'diam',       {'pts', [1 1], 'radius', 5, 'angle', 0, 'text', ''}
  @(d) radius (d, [0 0], 5, 90, ''),              'radius',     {'pts', [0 0], 'radius', 5, 'angle', 90, 'text', ''}
  @(d) ordinate (d, [0 0], [3 4], 'y', [3 9], ''), 'ordinate',  {'pts', [0 0; 3 4; 3 9], 'angle', 90, 'text', ''}
  @(d) centremark (d, [2 2], 1.5),                'centremark', {'pts', [2 2], 'radius', 1.5}
  @(d) leader (d, [0 0; 2 2; 4 2], 'note'),       'leader',     {'pts', [0 0; 2 2; 4 2], 'text', 'note'}
};
for k = 1:rows (cases)
  e = cases{k, 1} (draw.Drawing ('t')).Entities;
  assert (numel (e), 1);
  want = cell2struct ([{cases{k, 2}; '0'; 'byLayer'; 256; 'byLayer'}; cell(13, 1)], fields, 1);
  given = cases{k, 3};
  for f = 1:2:numel (given)
    want.(given{f}) = given{f + 1};
  end
  assert (isequaln (e, want), sprintf ('entity of case %d', k));
end

% The current attributes go into each new entity; earlier ones keep theirs.
d = line (d, [0 0], [1 0]);
d.Layer = 'walls';
d.Linetype = 'DASHED';
d.Colour = 0;
d.LineWeight = 0.35;
d = circle (d, [0 0], 1);
d.LineWeight = 'byBlock';
d = point (d, [0 0]);
E = d.Entities;
assert ({E.layer; E.linetype; E.colour; E.lineweight}, ...
        {'0', 'walls', 'walls'; 'byLayer', 'DASHED', 'DASHED'; 256, 0, 0; 'byLayer', 0.35, 'byBlock'});
expect_error (@() setfield (d, 'Colour', 257), 'draw.Drawing: Colour must be a whole number from 0 to 256.');
expect_error (@() setfield (d, 'Colour', 2.5), 'draw.Drawing: Colour must be a whole number from 0 to 256.');
expect_error (@() setfield (d, 'LineWeight', 'thick'), ...
              "draw.Drawing: LineWeight must be millimetres, 'byLayer' or 'byBlock'.");
expect_error (@() setfield (d, 'Layer', ''), 'draw.Drawing: Layer must be a character vector.');
expect_error (@() line (d, [0 0 0], [1 0]), 'draw.Drawing.line: P1 must be a real 1x2 row.');
expect_error (@() dim (d, [0 0], [1 0], 1, 'Aligned', ''), ...
              "draw.Drawing.dim: DIRECTION must be 'horizontal', 'vertical' or 'aligned'.");
expect_error (@() path (d, rg), 'draw.Drawing.path: P must be a geom.Path.');

% A polyline is drawn in world x and y; seen from below (normal -z) the
% y axis and the bulges turn over. A tilted one is refused.
below = geom.UCS ([0 0 -1], [1 1 0], [2 1 0]);
e = polyline (draw.Drawing ('t'), geom.Polyline ([0 0 1; 2 0 0.5; 2 3 0], 'Closed', true, 'UCS', below)).Entities;
assert ({e.pts, e.bulge, e.closed}, {[1 1; 3 1; 3 -2], [-1 -0.5 0], true});
tilted = geom.UCS ([0 1 1], [0 0 0], [1 0 0]);
expect_error (@() polyline (d, geom.Polyline ([0 0; 1 0], 'UCS', tilted)), ...
              'draw.Drawing.polyline: P must lie in the xy plane.');

% Layers: defaults, options in any case, a name declared again replaced
% in its place.
d = draw.Drawing ('t');
d = layer (d, 'A');
d = layer (d, 'B', 'colour', 3, 'Linetype', 'DASHED', 'LineWeight', 0.25, 'Visible', false, 'Plot', false);
d = layer (d, 'A', 'Colour', 5);
L = d.Layers;
assert ({L.name; L.colour; L.linetype; L.lineweight; L.visible; L.plot}, ...
        {'A', 'B'; 5, 3; 'CONTINUOUS', 'DASHED'; [], 0.25; true, false; true, false});
expect_error (@() layer (d, 'C', 'Visible', 1), 'draw.Drawing.layer: Visible must be true or false.');

% Blocks are appended, a repeated name too; transform moves the entities,
% a shape by its frame, and leaves the blocks alone.
b = line (draw.Drawing ('Frame'), [0 0], [1 0]);
d = block (block (d, 'Frame', b), 'FRAME', b);
assert ({d.Blocks.name}, {'Frame', 'FRAME'});
d = path (line (d, [0 0], [1 2]), sq);
m = transform (d, 'translate', [10 -1]);
assert (m.Entities(1).pts, [10 -1; 11 1]);
s = m.Entities(2).shape;
assert (s.UCS.toworld (s.Vertices), [10 -1 0; 11 -1 0; 11 0 0], 1e-14);
assert (isequal (m.Blocks, d.Blocks));
expect_error (@() transform (d, 'rotate', 90), "draw.Drawing.transform: the only transform is 'translate'.");

% __entities__ replaces the entity row, which keeps its fixed fields.
d = __entities__ (d, d.Entities([2 1]));
assert ({d.Entities.type}, {'path', 'line'});
d = __entities__ (d, reshape (d.Entities([]), 0, 0));
assert (size (d.Entities), [1 0]);
expect_error (@() __entities__ (d, struct ('type', 'line')), ...
              '__entities__: S must be a struct array of drawing entities.');

% expand: each insert gives way, in its place, to its block's entities,
% scaled, turned and moved: (x, y) -> 2 (-y, x) + (10, 5) for the insert
% at (10, 5) at 90 degrees and scale 2. Names are found in any case.
door = line (draw.Drawing ('Door'), [0 0], [1 0]);
door = arc (door, [1 0], 1, 0, 90);
door = text (door, [0 1], 'D', 2, 0);
door = path (door, geom.Path (sq.Vertices, 'Closed', true, 'UCS', geom.UCS ([0 0 1], [1 0 0], [2 0 0])));
d = line (draw.Drawing ('top'), [0 0], [0 1]);
d = block (d, 'Door', door);
d = insert (d, 'DOOR', [10 5], 90, 2);
d = point (d, [7 7]);
x = expand (d);
E = x.Entities;
assert ({E.type}, {'line', 'line', 'arc', 'text', 'path', 'point'});
assert (E(2).pts, [10 5; 10 7], 1e-14);
assert ({E(3).pts, E(3).radius, E(3).angles}, {[10 7], 2, [90 180]}, 1e-14);
assert ({E(4).pts, E(4).height, E(4).angle}, {[8 5], 4, 90}, 1e-14);
s = E(5).shape;
assert (s.UCS.toworld (s.Vertices), [10 7 0; 10 9 0; 8 9 0], 1e-14);
assert ({E([1 6]).pts}, {[0 0; 0 1], [7 7]});
% A block inserted inside a block is found in the inner block's blocks or
% in the drawing around it; a scale of -1 turns by 180 degrees.
frame = insert (draw.Drawing ('Frame'), 'door', [1 0], 0, 1);
for outer = {block(frame, 'Door', door), frame}
  d = insert (block (draw.Drawing ('top'), 'Frame', outer{1}), 'Frame', [0 0], 0, -1);
  if (isempty (outer{1}.Blocks))
    d = block (d, 'Door', door);
  end
  E = expand (d).Entities;
  assert ({E(1).pts, E(2).pts, E(2).radius}, {[-1 0; -2 0], [-2 0], 1}, 1e-14);
end
expect_error (@() expand (insert (draw.Drawing ('t'), 'Nowhere', [0 0], 0, 1)), ...
              "expand: no block named 'Nowhere'.");
loop = insert (draw.Drawing ('Loop'), 'loop', [1 0], 0, 1);
expect_error (@() expand (insert (block (draw.Drawing ('t'), 'Loop', loop), 'Loop', [0 0], 0, 1)), ...
              "expand: block 'loop' inserts itself.");

% __ornament__: the definition points are the DXF points 10, 11, 13, 14,
% 15, 16, from which the dimension is read back; text 0.625 off the line
% and 2.5 high, times DIMSCALE.
d = draw.Drawing ('t');
d.Layer = 'dims';
d.Colour = 2;
d = dim (d, [0 0], [10 3], 7, 'horizontal', '');
d = dim (d, [0 0], [0 10], 4, 'vertical', '');
d = dim (d, [0 0], [3 4], 5, 'aligned', '<> mm');
d = angdim (d, [0 0], [1 0], [0 1], 2, '');
d = angdim (d, [0 0], [0 1], [1 0], 2, '');
d = diam (d, [1 1], 5, 0, '');
d = radius (d, [0 0], 5, 90, '');
d = ordinate (d, [0 0], [3 4], 'x', [3 10], '');
d = ordinate (d, [0 0], [3 4], 'y', [9 4], '');
d = centremark (d, [2 2], 1);
d = leader (d, [0 0; 1 1], 'see');
r = sqrt (2);
defs = {
  [10 7; 5 8.25; 0 0; 10 3; 0 0; 0 0],        0,  0,  '',      '10'
  [-4 10; -5.25 5; 0 0; 0 10; 0 0; 0 0],      0,  90, '',      '10'
  [-1 7; -3.5 5.75; 0 0; 3 4; 0 0; 0 0],        1,  0,  '<> mm', '<> mm'
  [r r; 1.625*r 1.625*r; 1 0; 0 1; 0 0; 0 0], 5,  0,  '',      '90'
  [-r -r; -1.625*r -1.625*r; 0 1; 1 0; 0 0; 0 0], 5, 0, '',      '270'
  [6 1; 7.25 1; 0 0; 0 0; -4 1; 0 0],          3,  0,  '',      '10'
  [0 5; 0 6.25; 0 0; 0 0; 0 0; 0 0],           4,  0,  '',      '5'
  [0 0; 3 10; 3 4; 3 10; 0 0; 0 0],           70, 0,  '',      '3'
  [0 0; 9 4; 3 4; 9 4; 0 0; 0 0],             6,  0,  '',      '4'
};
for k = 1:rows (defs)
  [g, def] = feval ('__ornament__', d, k, 2);
  assert ({def.angles, def.rotation, def.text}, defs(k, 2:4), sprintf ('dimension %d', k));
  assert (def.pts, defs{k, 1}, 1e-12);
  G = g.Entities;
  assert (isa (g, 'draw.Drawing') && ! isempty (G));
  assert (all (strcmp ({G.layer}, 'dims')) && all ([G.colour] == 2));
  t = G(strcmp ({G.type}, 'text'));
  assert ({t.text, t.height, t.pts}, {defs{k, 5}, 5, def.pts(2, :)}, 1e-12);
end
[g, def] = __ornament__ (d, 1, 1);
assert ({g.Entities(1:3).pts}, {[0 0; 0 7], [10 3; 10 7], [0 7; 10 7]});
% Centre marks and leaders have graphics only.
[g, def] = __ornament__ (d, 10, 1);
assert (isempty (def));
assert ({g.Entities.pts}, {[1 2; 3 2], [2 1; 2 3]});
[g, def] = __ornament__ (d, 11, 1);
assert (isempty (def));
assert ({g.Entities.type; g.Entities.pts}, {'line', 'text'; [0 0; 1 1], [1 1]});
expect_error (@() __ornament__ (point (d, [0 0]), 12, 1), '__ornament__: entity K is not a dimension.');

% isequal: equal values everywhere, NaN equal to NaN (an aligned
% dimension, a path's straight segments); one property apart is unequal.
a = dim (path (draw.Drawing ('Frame'), sq), [0 0], [1 1], 1, 'aligned', '');
b = a;
assert (isequal (a, b) && feval ('isequal', a, b));
b.Linetype = 'DASHED';
assert (! isequal (a, b));
assert (! isequal (a, point (a, [0 0])));
assert (! isequal (a, 5));
assert (! isequal (a, draw.Drawing ('FRAME')));

% The log: every call in order with the drawing's name and the other
% arguments, the constructor's under the name asked for.
drawcalls ('reset');
assert (size (drawcalls ()), [1 0]);
d = draw.Drawing ('imported');
d.Colour = 5;
d = line (d, [0 0], [1 1]);
b = draw.Drawing ('DOOR');
d = block (d, 'Door', b);
[~, ~] = __ornament__ (dim (d, [0 0], [1 0], 1, 'aligned', ''), 2, 1);
L = drawcalls ();
assert ({L.name}, {'draw.Drawing', 'set.Colour', 'line', 'draw.Drawing', 'block', 'dim', '__ornament__'});
assert ({L.drawing}, {'imported', 'imported', 'imported', 'DOOR', 'imported', 'imported', 'imported'});
assert (isequal ({L([1 2 3 5 7]).args}, {{'imported'}, {5}, {[0 0], [1 1]}, {'Door', b}, {2, 1}}));

% Hooks: the n-th call from the arming raises or returns the chosen value
% and is logged all the same; other calls go on as usual.
drawcalls ('reset');
drawcalls ('fail', 'line', 2, 'no more lines');
drawcalls ('give', 'insert', 1, 42);
drawcalls ('give', 'set.Colour', 1, 9);
drawcalls ('give', '__ornament__', 1, {'g', []});
drawcalls ('give', 'isequal', 1, false);
drawcalls ('fail', 'draw.Drawing', 2, 'no drawing');
d = draw.Drawing ('t');
d = line (d, [0 0], [1 0]);
expect_error (@() line (d, [0 0], [2 0]), 'no more lines');
d = line (d, [0 0], [3 0]);
assert ({d.Entities.pts}, {[0 0; 1 0], [0 0; 3 0]});
assert (insert (d, 'A', [0 0], 0, 1), 42);
assert (numel (insert (d, 'A', [0 0], 0, 1).Entities), 3);
d.Colour = 3;
assert (d.Colour, 9);
[g, def] = __ornament__ (d, 1, 1);
assert ({g, def}, {'g', []});
assert (! isequal (d, d) && isequal (d, d));
expect_error (@() draw.Drawing ('u'), 'no drawing');
assert ({drawcalls().name}, {'draw.Drawing', 'line', 'line', 'line', 'insert', 'insert', 'set.Colour', ...
                             '__ornament__', 'isequal', 'isequal', 'draw.Drawing'});
drawcalls ('reset');
disp ('done');
