% "fillet", "chamfer" and "shell": results, lineage and the commands' own
% failure words.
o = @(varargin) __occt__ (varargin{:});
count = @(s, kind) __occt__ ('count', 'c', s, kind);
bbox = @(s) __occt__ ('bbox', 'c', s);
cube = o ('box', 'c', 10, 10, 10);
unit = o ('box', 'c', 1, 1, 1);
% What a rounding took away, as a box: the cube minus the result.
removed = @(r) bbox (getfield (o ('cut', 'c', cube, r{1}), {1}){1});
% Edge 12 runs along x at y = 10, z = 10; face 6 is the top z = 10, face 4
% the side y = 10, face 5 the bottom.

% fillet: one edge; the new face counts for the solid whose edge it rounds.
r = o ('fillet', 'c', cube, 12, 1);
assert (r{2}, 1);
assert (count (r{1}, 'face'), 7);
assert (removed (r), [0 9 9 10 10 10], 1e-9);
% Only the first radius counts.
assert (removed (o ('fillet', 'c', cube, 12, [2 5])), [0 8 8 10 10 10], 1e-9);
r = o ('fillet', 'c', unit, 1:12, [0.3 0.7]);
assert (o ('valid', 'c', r{1}));
assert (count (r{1}, 'face'), 26);
% Refused in the command's own words whether Open CASCADE returns an invalid
% shape (0.7), gives up (0.5) or throws (no edges).
rounded = 'solid.Shape.fillet: Open CASCADE could not round the edges.';
expect_error (@() o ('fillet', 'solid.Shape.fillet', unit, 1:12, 0.7), rounded);
expect_error (@() o ('fillet', 'solid.Shape.fillet', unit, 1:12, [0.7 0.3]), rounded);
expect_error (@() o ('fillet', 'solid.Shape.fillet', unit, 1:12, 0.5), rounded);
expect_error (@() o ('fillet', 'solid.Shape.fillet', unit, [], 0.1), rounded);
% The fillet of two solids of a compound keeps them apart.
pair = o ('compound', 'c', unit, o ('translate', 'c', unit, [3 0 0]));
r = o ('fillet', 'c', pair{1}, [1 13], 0.1);
assert (r{2}, [1; 2]);

% chamfer: the variant follows the number of arguments and the angle.
r = o ('chamfer', 'c', cube, 12, 1);
assert (r{2}, 1);
assert (removed (r), [0 9 9 10 10 10], 1e-9);
% Two distances, the first on face 6 (so along y), the second on face 4.
assert (removed (o ('chamfer', 'c', cube, 12, [1 2], 6)), [0 9 8 10 10 10], 1e-9);
assert (removed (o ('chamfer', 'c', cube, 12, [1 2], 4)), [0 8 9 10 10 10], 1e-9);
% A seventh argument of 0 keeps the two distances; above 0 it is distance
% 1 on face 6 and an angle of 30 degrees.
assert (removed (o ('chamfer', 'c', cube, 12, [1 2], 6, 0)), [0 9 8 10 10 10], 1e-9);
assert (removed (o ('chamfer', 'c', cube, 12, 1, 6, 30)), [0 9 10-tand(30) 10 10 10], 1e-9);
assert (removed (o ('chamfer', 'c', cube, 12, [1 2], 6, 30)), [0 9 10-tand(30) 10 10 10], 1e-9);
% One distance ignores a face argument.
assert (removed (o ('chamfer', 'c', cube, 12, 1, 99)), [0 9 9 10 10 10], 1e-9);
expect_error (@() o ('chamfer', 'c', cube, 12, [1 2]), "__occt__: too few arguments for 'chamfer'.");
chamfered = 'c: Open CASCADE could not chamfer the edges.';
% Distances and angles must fit the faces.
expect_error (@() o ('chamfer', 'c', cube, 12, 20, 6, 30), chamfered);
expect_error (@() o ('chamfer', 'c', cube, 12, [20 2], 6), chamfered);
expect_error (@() o ('chamfer', 'c', unit, 1:12, 0.6), chamfered);
expect_error (@() o ('chamfer', 'c', unit, [], 0.1), chamfered);
expect_error (@() o ('chamfer', 'c', unit, [], [0.1 0.2], 1), chamfered);
% The top rim of a tapered circle fused onto a plate: the side is a cone
% whose seam the chamfer can follow.
xy = [0 0 0; 1 0 0; 0 1 0; 0 0 1];
circle = polypath ([10 0; -10 0]);
circle.midpoints = [0 10 0; 0 -10 0];
cone = o ('extrude', 'c', struct ('frame', xy, 'outline', circle, 'holes', {{}}), 10, 0, 5, 0);
boss = o ('fuse', 'c', cone, o ('translate', 'c', o ('box', 'c', 40, 40, 2), [-20 -20 -2])){1};
e = o ('edges', 'c', boss);
rim = find (abs (e{3}(:,3) - 10) < 1e-6 & abs (e{3}(:,6) - 10) < 1e-6);
assert (numel (rim), 1);
r = o ('chamfer', 'c', boss, rim, 1);
% The chamfer takes a ring of about half a unit square at radius top - 1/3.
top = 10 - 10 * tand (5);
assert (o ('volume', 'c', r{1}, 1e-9), 3200 + pi * 10 / 3 * (100 + 10 * top + top^2) - pi * (top - 1/3), 0.5);

% shell: bounding boxes and face counts (the GoogleTest checks volumes).
r = o ('shell', 'c', cube, 6, 1);
assert (r{2}, 1);
assert (bbox (r{1}), [0 0 0 10 10 10], 1e-9);
assert (count (r{1}, 'face'), 11);
r = o ('shell', 'c', cube, 6, 1, true);
assert (bbox (r{1}), [-1 -1 -1 11 11 10], 1e-9);
r = o ('shell', 'c', cube, [], 1, true);
assert (bbox (r{1}), [-1 -1 -1 11 11 11], 1e-9);
assert ([count(r{1}, 'solid') count(r{1}, 'face')], [1 12]);
r = o ('shell', 'c', cube, [], 1, false);
assert (bbox (r{1}), [0 0 0 10 10 10], 1e-9);
assert ([count(r{1}, 'solid') count(r{1}, 'face')], [1 12]);
% A thicker bottom, outward: the wall grows down by 2.
r = o ('shell', 'c', cube, 6, 1, true, 5, 2);
assert (bbox (r{1}), [-1 -1 -2 11 11 10], 1e-9);
% Without the eighth argument the further faces are not read.
r = o ('shell', 'c', cube, 6, 1, true, 5);
assert (bbox (r{1}), [-1 -1 -1 11 11 10], 1e-9);
hollowed = 'c: Open CASCADE could not hollow the shape.';
expect_error (@() o ('shell', 'c', cube, [], 0, true), hollowed);
expect_error (@() o ('shell', 'c', cube, 6, 0), hollowed);
expect_error (@() o ('shell', 'c', cube, 6, 6), hollowed);
expect_error (@() o ('shell', 'c', cube, 6, 1, true, [5 3], 2), ...
              'c: every further face needs its own thickness.');
expect_error (@() o ('shell', 'c', cube, 6), "__occt__: too few arguments for 'shell'.");

% Sub-shape numbers that name nothing are the caller's error, never a crash.
for bad = {0, 13, -2, NaN, Inf, 1e300}
  expect_error (@() o ('fillet', 'f', cube, [1 bad{1}], 1), ...
                sprintf ('f: there is no edge number %s.', num2str (bad{1})));
end
expect_error (@() o ('chamfer', 'f', cube, 12, [1 2], 0), 'f: there is no face number 0.');
expect_error (@() o ('chamfer', 'f', cube, 12, 1, 7, 30), 'f: there is no face number 7.');
expect_error (@() o ('shell', 'f', cube, 7, 1), 'f: there is no face number 7.');
expect_error (@() o ('shell', 'f', cube, 6, 1, false, NaN, 1), 'f: there is no face number NaN.');
expect_error (@() o ('fillet', 'f', [], 1, 1), 'f: there is no edge number 1.');
expect_error (@() o ('fillet', 'f', cube, 1, []), 'f: the radius is missing.');
expect_error (@() o ('chamfer', 'f', cube, 1, []), 'f: the distance is missing.');
