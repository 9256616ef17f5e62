% The geom.Spline stand-in: a deterministic cubic fit through fit points,
% open or closed, with end tangents; control data through the static nurbs.
F = [0 0; 1 2; 3 3; 6 1; 7 0];
s = geom.Spline (F);
assert (s.Degree, 3);
assert (size (s.ControlPoints), [7 3]);
assert (numel (s.Knots), 11);
assert (s.Weights, ones (7, 1));
assert (s.FitPoints, [F zeros(5, 1)]);
assert (all (isnan (s.Tangents(:))));
assert (! s.Closed);
% Through every fit point at its chord-length parameter, ends exact.
d = sqrt (sum (diff (F) .^ 2, 2));
t = [0; cumsum(d)] / sum (d);
assert (s.evaluate (t), [F zeros(5, 1)], 1e-12);
assert (s.ControlPoints([1 end], :), [0 0 0; 7 0 0]);
again = geom.Spline (F);  % deterministic
assert (isequal ({again.ControlPoints, again.Knots}, {s.ControlPoints, s.Knots}));
% No curvature at free ends: the second difference vanishes there.
X = s.evaluate ([0; 1e-4; 2e-4]);
assert (norm (X(1, :) - 2 * X(2, :) + X(3, :)) < 1e-9);

% Tangents set the directions at the ends; a NaN row leaves that end free.
s = geom.Spline (F, 'Tangents', [0 1; NaN NaN]);
X = s.evaluate ([0; 1e-7]);
v = (X(2, :) - X(1, :)) / norm (X(2, :) - X(1, :));
assert (v, [0 1 0], 1e-6);
assert (s.Tangents, [0 1 0; NaN NaN NaN]);
s = geom.Spline ([0 0 0; 1 0 0], 'Tangents', [1 1 0; 1 -1 0]);
X = s.evaluate ([1 - 1e-7; 1]);
v = (X(2, :) - X(1, :)) / norm (X(2, :) - X(1, :));
assert (v, [1 -1 0] / sqrt (2), 1e-6);

% Closed: the curve comes back to its first point with the same tangent.
c = geom.Spline ([1 0; 0 1; -1 0; 0 -1], 'Closed', true);
assert (c.Closed);
[a, b] = c.domain ();
e = c.evaluate ([a; a + 1e-7; b - 1e-7; b]);
assert (e(1, :), e(4, :), 1e-15);
assert ((e(2, :) - e(1, :)) / norm (e(2, :) - e(1, :)), (e(4, :) - e(3, :)) / norm (e(4, :) - e(3, :)), 1e-6);
assert (isequal (geom.Spline ([1 0; 0 1; -1 0; 0 -1; 1 0], 'Closed', true).ControlPoints, c.ControlPoints));

% Control data; reached as the plug-in reaches it, through str2func.
nurbs = str2func ('geom.Spline.nurbs');
w = sqrt (0.5);
q = nurbs ([1 0 0; 1 1 0; 0 1 0], [0 0 0 1 1 1], [1; w; 1]);
assert (q.Degree, 2);
assert (norm (q.evaluate (0.3)), 1, 1e-15);  % rational: an exact quarter circle
assert (! q.Closed);
circle = [1 0; 1 1; 0 1; -1 1; -1 0; -1 -1; 0 -1; 1 -1; 1 0];
q = nurbs (circle, [0 0 0 1 1 2 2 3 3 4 4 4], [1 w 1 w 1 w 1 w 1], 'UCS', geom.UCS ([0 0 1], [0 0 2], [1 0 2]));
assert (q.Closed);
assert (q.UCS.Origin, [0 0 2]);
assert (norm (q.evaluate (2.5)), 1, 1e-15);
assert (nurbs ([0 0; 1 1; 2 0], [0 0 1 2 2], []).Degree, 1);
expect_error (@() nurbs ([0 0; 1 1], [0 0 1], [1 1]), ...
              'geom.Spline.nurbs: KNOTS must hold at least two more knots than P has rows.');
expect_error (@() nurbs ([0 0; 1 1; 2 0], [0 0 1 0 1 1], [1 1 1]), ...
              'geom.Spline.nurbs: KNOTS must be finite and non-decreasing.');
expect_error (@() nurbs ([0 0; 1 1; 2 0], [0 0 0 0 0 0], [1 1 1]), ...
              'geom.Spline.nurbs: KNOTS leave the curve an empty domain.');
expect_error (@() nurbs ([0 0; 1 1; 2 0], [0 0 0 1 1 1], [1 1]), ...
              'geom.Spline.nurbs: WEIGHTS must hold one positive finite weight per row of P.');

expect_error (@() geom.Spline ([0 0]), 'geom.Spline: F must hold at least two fit points.');
expect_error (@() geom.Spline ([0 0; 0 0; 1 1]), 'geom.Spline: consecutive fit points must differ.');
expect_error (@() geom.Spline ([0 0; 1 1], 'Closed', true), ...
              'geom.Spline: a closed spline needs at least three distinct fit points.');
expect_error (@() geom.Spline ([0 0; 1 1], 'Tangents', [1 0]), 'geom.Spline: Tangents must be a 2x2 or 2x3 real matrix.');

% __into__ keeps the curve where it is.
s = geom.Spline (F, 'Tangents', [1 0; NaN NaN]);
u = geom.UCS ([1 0 1], [2 0 0], [2 1 0]);
r = __into__ (s, u);
assert (r.UCS.toworld (r.evaluate ([0; 0.4; 1])), s.UCS.toworld (s.evaluate ([0; 0.4; 1])), 1e-13);
assert (r.UCS.dirworld (r.Tangents(1, :)), [1 0 0], 1e-15);
assert (isnan (r.Tangents(2, 1)));
