% "polyhedron": a closed triangle mesh made solid.
tv = [0 0 0; 1 0 0; 0 1 0; 0 0 1];
out = [1 3 2; 1 2 4; 2 3 4; 1 4 3];          % counter-clockwise seen from outside
function n = faces (s)
  n = __occt__ ('count', 'c', s, 'face');
end
function s = solids (s)
  s = __occt__ ('count', 'c', s, 'solid');
end

% A tetrahedron listed outward, with one triangle turned, and inside out.
for t = {out, [out(1:2,:); out(3,[1 3 2]); out(4,:)], out(:,[1 3 2])}
  s = __occt__ ('polyhedron', 'c', tv, t{1}, false);
  assert (faces (s), 4);
  assert (solids (s), 1);
  assert (__occt__ ('volume', 'c', s, 1e-9), 1 / 6, 1e-12);
  assert (__occt__ ('valid', 'c', s));
end

function [v, t] = cube (lo, hi)
  v = [lo(1) lo(2) lo(3); hi(1) lo(2) lo(3); hi(1) hi(2) lo(3); lo(1) hi(2) lo(3);
       lo(1) lo(2) hi(3); hi(1) lo(2) hi(3); hi(1) hi(2) hi(3); lo(1) hi(2) hi(3)];
  t = [1 4 3; 1 3 2; 5 6 7; 5 7 8; 1 2 6; 1 6 5; 2 3 7; 2 7 6; 3 4 8; 3 8 7; 4 1 5; 4 5 8];
end
[v, t] = cube ([0 0 0], [1 1 1]);
s = __occt__ ('polyhedron', 'c', v, t, false);
assert (faces (s), 12);
s = __occt__ ('polyhedron', 'c', v, t, true);
assert (faces (s), 6);
assert (__occt__ ('volume', 'c', s, 1e-9), 1, 1e-12);

% A cavity: an inner cube listed inside out.
[v1, t1] = cube ([0 0 0], [3 3 3]);
[v2, t2] = cube ([1 1 1], [2 2 2]);
s = __occt__ ('polyhedron', 'c', [v1; v2], [t1; t2(:,[1 3 2]) + 8], true);
assert (solids (s), 1);
assert (faces (s), 12);
assert (__occt__ ('volume', 'c', s, 1e-9), 26, 1e-9);
assert (__occt__ ('valid', 'c', s));
% Listed outward, the inner cube is fused away.
s = __occt__ ('polyhedron', 'c', [v1; v2], [t1; t2 + 8], true);
assert (solids (s), 1);
assert (faces (s), 6);
assert (__occt__ ('volume', 'c', s, 1e-9), 27, 1e-9);

% Two cubes apart: a compound in the order of their first triangles.
[v3, t3] = cube ([5 0 0], [7 2 2]);
s = __occt__ ('polyhedron', 'c', [v1; v3], [t3 + 8; t1], false);
assert (solids (s), 2);
assert (__occt__ ('volume', 'c', s, 1e-9), 35, 1e-9);
% Touching: one fused solid.
[v4, t4] = cube ([3 0 0], [4 1 1]);
s = __occt__ ('polyhedron', 'c', [v1; v4], [t1; t4 + 8], true);
assert (solids (s), 1);
assert (__occt__ ('volume', 'c', s, 1e-9), 28, 1e-9);

% Five cubes in a row, each overlapping the next, and one apart: one
% union of the five (an odd count, fused two at a time) beside the sixth.
v = []; t = [];
for x = [0 1 2 3 4 10]
  [vc, tc] = cube ([x 0 0], [x + 2 1 1]);
  t = [t; tc + rows(v)];
  v = [v; vc];
end
for unify = [false true]
  s = __occt__ ('polyhedron', 'c', v, t, unify);
  assert (solids (s), 2);
  assert (__occt__ ('volume', 'c', s, 1e-9), 8, 1e-9);
  assert (__occt__ ('valid', 'c', s));
end
assert (faces (s), 12);

% Coordinates as far out as Open CASCADE takes, and beyond; edges it
% takes for points.
s = __occt__ ('polyhedron', 'c', 1e99 * tv, out, false);
assert (__occt__ ('volume', 'c', s, 1e-9), 1e297 / 6, 1e285);
expect_error (@() __occt__ ('polyhedron', 'c', 1e300 * tv, out, false), 'c: the vertices must stay within 1e+99.');
expect_error (@() __occt__ ('polyhedron', 'c', 1e-50 * tv, out, false), ...
              'c: the edges of the mesh must be longer than 1e-07.');

% The message table, singular and plural.
expect_error (@() __occt__ ('polyhedron', 'c', tv, zeros (0, 3), false), 'c: the mesh has no triangles.');
expect_error (@() __occt__ ('polyhedron', 'c', tv, [1 1 2; 1 2 2], false), 'c: the mesh has no triangles.');
expect_error (@() __occt__ ('polyhedron', 'c', [tv; 2 0 0], [1 2 5], false), 'c: the mesh has no triangles.');
expect_error (@() __occt__ ('polyhedron', 'c', tv, out(1:3,:), false), ...
              'c: the mesh is not closed: 3 edges belong to one triangle only.');
% A seam: the last triangle uses a second row with vertex 1's coordinates.
expect_error (@() __occt__ ('polyhedron', 'c', [tv; tv(1,:)], [out(1:3,:); 5 4 3], false), ...
              'c: the mesh is not closed: 4 edges belong to one triangle only.');
expect_error (@() __occt__ ('polyhedron', 'c', tv, [out; out(1,:)], false), ...
              'c: the mesh is not manifold: 3 edges belong to more than two triangles.');
% Two tetrahedra sharing one edge.
two = [tv; 0 -1 0; 0 0 -1];
expect_error (@() __occt__ ('polyhedron', 'c', two, [out; 1 2 5; 1 5 6; 1 6 2; 2 6 5], false), ...
              'c: the mesh is not manifold: 1 edge belongs to more than two triangles.');
% The six-vertex projective plane: one-sided.
rp = [1 2 3; 1 3 4; 1 4 5; 1 5 6; 1 6 2; 2 3 5; 3 4 6; 4 5 2; 5 6 3; 6 2 4];
pv = [0 0 1; 1 0 0.2; 0.3 0.95 -0.2; -0.8 0.6 0.2; -0.8 -0.6 -0.2; 0.3 -0.95 0.2];
expect_error (@() __occt__ ('polyhedron', 'c', pv, rp, false), ...
              'c: the mesh is one-sided, as a Klein bottle, and encloses no volume.');

% Vertex numbers V does not have, and short rows, before anything is read.
for bad = {0, 5, 0.5, nan, inf, -1, 1e300}
  t = out;
  t(3, 2) = bad{1};
  expect_error (@() __occt__ ('polyhedron', 'c', tv, t, false), 'c: T refers to a vertex that V does not have.');
end
assert (solids (__occt__ ('polyhedron', 'c', tv, out + 0.9, false)), 1);
expect_error (@() __occt__ ('polyhedron', 'c', tv, out(:,1:2), false), 'c: V and T must each have three columns.');
expect_error (@() __occt__ ('polyhedron', 'c', tv(:,1:2), out, false), 'c: V and T must each have three columns.');
expect_error (@() __occt__ ('polyhedron', 'c', zeros (0, 3), out, false), 'c: T refers to a vertex that V does not have.');
