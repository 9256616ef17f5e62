% "projection": the shadow of a shape along a frame's normal, as regions.
xy = [0 0 0; 1 0 0; 0 1 0; 0 0 1];
function onerect (r, b)
  % One region bounded by four lines, no holes.
  assert (iscell (r) && isequal (size (r), [1 1]));
  assert (kinds (r{1}.outline), repmat ({'line'}, 1, 4));
  assert (box2 (r{1}.outline), b, 1e-9);
  assert (iscell (r{1}.holes) && isequal (size (r{1}.holes), [1 0]));
end

block = __occt__ ('box', 'c', 1, 2, 3);
onerect (__occt__ ('projection', 'c', block, xy), [0 0 1 2]);
% Along x, the frame's x axis along world y: world z is the frame's y.
onerect (__occt__ ('projection', 'c', block, [0 0 0; 0 1 0; 0 0 1; 1 0 0]), [0 0 2 3]);
onerect (__occt__ ('projection', 'c', block, [5 5 9; 1 0 0; 0 1 0; 0 0 1]), [-5 -5 -4 -3]);

% A wedge: the top's edges split the base's shadow, which merges back.
onerect (__occt__ ('projection', 'c', __occt__ ('wedge', 'c', 2, 2, 1, [0.5 0.5 1.5 1.5]), xy), [0 0 2 2]);

% A prism whose side from (4, 0) to (4, 2) is a cubic spline with its poles
% in line: that flat side's straight shadows are lines, from every side.
p = polypath ([0 0; 4 0; 4 2; 0 2]);
p.splines{2} = struct ('poles', [4 0 0; 4 0.5 0; 4 1.5 0; 4 2 0], 'weights', [1 1 1 1], ...
                       'knots', [0 1], 'mults', [4 4], 'degree', 3);
prism = __occt__ ('extrude', 'c', struct ('frame', xy, 'outline', p, 'holes', {{}}), 3, 0, 0, 0);
onerect (__occt__ ('projection', 'c', prism, xy), [0 0 4 2]);
onerect (__occt__ ('projection', 'c', prism, [0 0 0; 0 1 0; 0 0 1; 1 0 0]), [0 0 2 3]);
onerect (__occt__ ('projection', 'c', prism, [0 0 0; 1 0 0; 0 0 1; 0 -1 0]), [0 0 4 3]);

% A cylinder along its axis: arcs only; across it: a rectangle of lines.
cyl = __occt__ ('cylinder', 'c', 2, 5);
r = __occt__ ('projection', 'c', cyl, xy);
assert (size (r), [1 1]);
assert (all (strcmp (kinds (r{1}.outline), 'arc')));
assert (box2 (r{1}.outline), [-2 -2 2 2], 1e-6);
assert (size (r{1}.holes), [1 0]);
onerect (__occt__ ('projection', 'c', cyl, [0 0 0; 0 1 0; 0 0 1; 1 0 0]), [-2 0 2 5]);

% A tube along its axis: one region, one hole.
tube = __occt__ ('cut', 'c', cyl, __occt__ ('cylinder', 'c', 1, 5)){1};
r = __occt__ ('projection', 'c', tube, xy);
assert (size (r), [1 1]);
assert (size (r{1}.holes), [1 1]);
assert (box2 (r{1}.holes{1}), [-1 -1 1 1], 1e-6);

% Two boxes apart give two regions; overlapping shadows give one.
cube = __occt__ ('box', 'c', 1, 1, 1);
r = __occt__ ('projection', 'c', __occt__ ('compound', 'c', cube, __occt__ ('translate', 'c', cube, [3 0 0])){1}, xy);
assert (size (r), [1 2]);
r = __occt__ ('projection', 'c', __occt__ ('compound', 'c', cube, __occt__ ('translate', 'c', cube, [0.5 0.5 3])){1}, xy);
assert (size (r), [1 1]);
assert (numel (r{1}.outline), 8);
assert (box2 (r{1}.outline), [0 0 1.5 1.5], 1e-9);

% Empty shape data casts no shadow; the frame is read first.
r = __occt__ ('projection', 'c', zeros (0, 0, 'uint8'), xy);
assert (iscell (r) && isequal (size (r), [1 0]));
expect_error (@() __occt__ ('projection', 'c', uint8 ([1 2 3]), eye (3)), 'c: a frame must be a 4x3 matrix.');

% A torus seen across its axis: its seam circles, seen edge on, come out
% as straight edges lying over one another; one region all the same.
for R = [4.9 5]
  r = __occt__ ('projection', 'c', __occt__ ('torus', 'c', R, 1), [0 0 0; 0 1 0; 0 0 1; 1 0 0]);
  assert (size (r), [1 1]);
  assert (box2 (r{1}.outline), [-R-1 -1 R+1 1], 1e-3);
  assert (size (r{1}.holes), [1 0]);
end
