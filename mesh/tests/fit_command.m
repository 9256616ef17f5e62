% The "fit" command of __mesh__: the piece structs as Octave sees them, the
% modes, closed and open chains, and the refusals.
fit = @(varargin) __mesh__ ('fit', 'polymesh.fit', varargin{:});

% A circle of 64 points, counter-clockwise: two arcs, angles in radians.
a = 2 * pi * (0:63)' / 64;
p = [3 + 2 * cos(a), 1 + 2 * sin(a)];
c = fit (p, true, 2, 0.01, 0.5, 0.1);
assert (iscell (c) && isequal (size (c), [1 2]));
for k = 1:2
  assert (isstruct (c{k}) && isscalar (c{k}));
  assert (fieldnames (c{k}), {'type'; 'points'; 'knots'});
  assert (c{k}.type, 'arc');
  assert (size (c{k}.points), [3 2]);
  assert (class (c{k}.knots), 'double');
  assert (size (c{k}.knots), [1 0]);
end
assert (c{1}.points, [5 1; 3 3; 1 1], 1e-12);
assert (c{2}.points, [1 1; 3 -1; 5 1], 1e-12);
% Clockwise input turns the other way.
cw = fit (flipud (circshift (p, -1)), true, 3, 0.01, 0.5, 0.1);
assert (cw{1}.points, [5 1; 3 -1; 1 1], 1e-12);
% Mode 1, and any mode below it, gives lines; modes above 3 act as 2.
for mode = [1 0 -3]
  l = fit (p, true, mode, 0.01, 0.5, 0.1);
  assert (all (cellfun (@(s) strcmp (s.type, 'line'), l)));
  assert (all (cellfun (@(s) isequal (size (s.points), [2 2]), l)));
end
assert (numel (fit (p, true, 7, 0.01, 0.5, 0.1)), 2);

% A spline piece: its points are the control points, its knots the clamped
% knot vector. Long legs around a small bump.
x = (0:200)' * 0.05;
y = zeros (size (x));
b = x > 4.5 & x < 5;
y(b) = 0.025 * (1 - cos ((x(b) - 4.5) * 4 * pi));
s = fit ([x y], false, 3, 0.01, 3, 0.3);
assert (cellfun (@(q) q.type, s, 'UniformOutput', false), {'line', 'spline', 'line'});
assert (columns (s{2}.points), 2);
assert (size (s{2}.knots), [1, rows(s{2}.points) + 4]);
assert (s{2}.knots([1:4, end-3:end]), [0 0 0 0 1 1 1 1]);
assert (s{2}.points(1, :), s{1}.points(2, :));
assert (s{2}.points(end, :), s{3}.points(1, :));
assert (s{1}.points(1, :), [0 0]);
assert (s{3}.points(2, :), [10 0]);
% Mode 2 on the same chain has no spline.
assert (! any (cellfun (@(q) strcmp (q.type, 'spline'), fit ([x y], false, 2, 0.01, 3, 0.3))));

% Two points: one line when open, nothing when closed; extra columns of P
% are not read.
l = fit ([0 0 9; 3 4 9], false, 3, 0.1, 0.5, 1);
assert (numel (l), 1);
assert (l{1}.type, 'line');
assert (l{1}.points, [0 0; 3 4]);
e = fit ([0 0; 3 4], true, 2, 0.1, 0.5, 1);
assert (iscell (e) && isempty (e) && isequal (size (e), [1 0]));
assert (size (fit (zeros (0, 2), false, 2, 0.1, 0.5, 1)), [1 0]);
assert (size (fit ([], false, 2, 0.1, 0.5, 1)), [1 0]);

% A closed square: four lines meeting at its corners.
sq = fit ([0 0; 10 0; 10 10; 0 10], true, 3, 1e-3, 0.5, 1);
assert (numel (sq), 4);
corners = cell2mat (cellfun (@(q) q.points(1, :), sq', 'UniformOutput', false));
assert (corners, [0 0; 10 0; 10 10; 0 10], 1e-12);

% Refusals under the caller's name, never with it as a format.
expect_error (@() fit ([0 0; NaN 1; 2 2], false, 2, 0.1, 0.5, 1), ...
              'polymesh.fit: P holds a coordinate that is not finite.');
expect_error (@() __mesh__ ('fit', '%s%d', [0 0; 1 Inf], true, 2, 0.1, 0.5, 1), ...
              '%s%d: P holds a coordinate that is not finite.');
expect_error (@() fit ([1; 2; 3], false, 2, 0.1, 0.5, 1), ...
              'polymesh.fit: P must have two columns.');
% A short argument list is a usage error, not a read past its end.
usage = errmsg (@() __mesh__ ());
assert (strcmp (errmsg (@() __mesh__ ('fit', 'c', [0 0; 1 1], false, 2, 0.1, 0.5)), usage));
assert (strcmp (errmsg (@() __mesh__ ('fit', 'c')), usage));
