% "section", "hull" and "crossings" of __mesh__ end to end: the values as
% Octave sees them, and the refusals.
cut = @(V, F, gap) __mesh__ ('section', 'polymesh.section', V, F, gap);

% Vertical walls along a closed polygon from z = -1 to 1, two triangles per
% edge; caps would not reach the plane. Counter-clockwise faces outwards.
function [V, F] = walls (p, open)
  n = rows (p);
  V = [p, -ones(n, 1); p, ones(n, 1)];
  F = zeros (0, 3);
  for i = 1:n - open
    j = mod (i, n) + 1;
    F(end+1, :) = [i, j, j + n];
    F(end+1, :) = [i, j + n, i + n];
  end
end
function [V, F] = joined (V, F, V2, F2)
  F = [F; F2 + rows(V)];
  V = [V; V2];
end
area = @(p) sum (p(:, 1) .* p([2:end 1], 2) - p([2:end 1], 1) .* p(:, 2)) / 2;

% A box: one counter-clockwise region, no holes, nothing open.
[V, F] = walls ([0 0; 2 0; 2 1; 0 1], 0);
[r, o] = cut (V, F, 0);
assert (iscell (r) && isequal (size (r), [1 1]));
assert (isequal (size (o), [1 0]));
assert (isstruct (r{1}) && isscalar (r{1}));
assert (fieldnames (r{1}), {'outline'; 'holes'});
assert (r{1}.outline, [2 1; 0 1; 0 0; 2 0]);
assert (isequal (size (r{1}.holes), [1 0]) && iscell (r{1}.holes));

% A hollow box: the outline and one clockwise hole.
[V, F] = walls ([0 0; 4 0; 4 4; 0 4], 0);
[V2, F2] = walls ([1 1; 1 3; 3 3; 3 1], 0);
[V, F] = joined (V, F, V2, F2);
[r, o] = cut (V, F, 0);
assert (numel (r) == 1 && isempty (o));
assert (area (r{1}.outline), 16);
assert (numel (r{1}.holes), 1);
assert (area (r{1}.holes{1}), -4);
assert (sortrows (r{1}.holes{1}), [1 1; 1 3; 3 1; 3 3]);

% An open surface: an open chain; a gap wider than its opening closes it.
[V, F] = walls ([0 0; 10 0; 10 10; 0 10; 0 1], 1);
[r, o] = cut (V, F, 0);
assert (isequal (size (r), [1 0]) && numel (o) == 1);
assert (o{1}, [0 0; 5 0; 10 0; 10 5; 10 10; 5 10; 0 10; 0 5.5; 0 1]);
[r, o] = cut (V, F, 1.5);
assert (isequal (size (o), [1 0]) && numel (r) == 1);
assert (area (r{1}.outline), 100);

% A mesh that does not reach the plane, and no mesh at all: 1 x 0 cells.
[r, o] = cut (V + [0 0 5], F, 0);
assert (isequal (size (r), [1 0]) && isequal (size (o), [1 0]) && iscell (r) && iscell (o));
[r, o] = cut (zeros (0, 3), zeros (0, 3), 0);
assert (isequal (size (r), [1 0]) && isequal (size (o), [1 0]));

% Vertex numbers outside V are refused before anything is read.
for bad = {0, 9, 1.5, NaN, -Inf}
  expect_error (@() cut (V(1:8, :), [1 2 bad{1}], 0), ...
                'polymesh.section: F holds a vertex number that is not a row of V.');
end
expect_error (@() __mesh__ ('section', '%s%n', V, [1 2], 0), '%s%n: F must have three columns.');
expect_error (@() __mesh__ ('section', 'c', V(:, 1:2), F, 0), 'c: V must have three columns.');
% A vertex that is not finite has no side of the plane; one in the fourth
% column is not a coordinate.
for bad = {NaN, Inf, -Inf}
  W = V;
  W(3, 3) = bad{1};
  expect_error (@() cut (W, F, 0), 'polymesh.section: V holds a coordinate that is not finite.');
  W = V;
  W(5, 1) = bad{1};
  expect_error (@() cut (W, F, 0), 'polymesh.section: V holds a coordinate that is not finite.');
end
[r, o] = cut ([V, NaN(rows (V), 1)], F, 0);
assert (numel (o), 1);

% Hulls: structs of type and points, no knots.
hull = @(P, A) __mesh__ ('hull', 'polymesh.hull', P, A);
h = hull (zeros (0, 2), [0 0 1 0 2*pi; 4 0 1 0 2*pi]);
assert (isequal (size (h), [1 5]));
assert (fieldnames (h{1}), {'type'; 'points'});
assert (cellfun (@(s) s.type, h, 'UniformOutput', false), {'arc', 'line', 'arc', 'line', 'arc'});
assert (h{2}.points, [4 1; 0 1], 1e-12);
assert (h{3}.points, [0 1; -1 0; 0 -1], 1e-12);
h = hull ([0 0; 2 0; 2 2; 0 2; 1 1], zeros (0, 5));
assert (cellfun (@(s) s.type, h, 'UniformOutput', false), {'line', 'line', 'line', 'line'});
assert (h{1}.points, [2 2; 0 2]);
% A sweep past a full turn is clipped to one, from 3 pi / 2: the outline
% runs from (1, 0) to its end point (0, -1) in two halves, then on to the
% start. A NaN end angle is a full turn too.
h = hull (zeros (0, 2), [0 0 1 -pi/2 3*pi]);
assert (numel (h), 3);
assert (h{1}.points([1 3], :), [1 0; -sqrt(0.5) sqrt(0.5)], 1e-12);
assert (h{2}.points(3, :), [0 -1], 1e-12);
assert (h{3}.points, [0 -1; sqrt(0.5) -sqrt(0.5); 1 0], 1e-12);
assert (numel (hull (zeros (0, 2), [0 0 1 0 NaN])), 2);
assert (isequal (size (hull (zeros (0, 2), zeros (0, 5))), [1 0]));
expect_error (@() hull ([0 0], [0 0 1 0]), 'polymesh.hull: ARCS must have five columns.');
expect_error (@() hull ([0; 1], zeros (0, 5)), 'polymesh.hull: P must have two columns.');

% Crossings: 1-based pairs; none is 0 x 2; further columns are not read.
cross = @(P, closed) __mesh__ ('crossings', 'polymesh.crossings', P, closed);
assert (cross ([0 0; 1 1; 1 0; 0 1], true), [1 3]);
assert (cross ([0 0 7; 1 1 7; 1 0 7; 0 1 7], false), [1 3]);
assert (isequal (size (cross ([0 0; 1 0; 1 1; 0 1], true)), [0 2]));
assert (isequal (size (cross (zeros (0, 2), false)), [0 2]));
