% The geom.Path stand-in: segments, and geom.Path.chain joining pieces end to
% end in world coordinates.
p = geom.Path ([0 0; 1 0; 1 1; 0 1]);
assert (p.Vertices, [0 0 0; 1 0 0; 1 1 0; 0 1 0]);
assert (size (p.Midpoints), [3 3]);
assert (all (isnan (p.Midpoints(:))));
assert (p.Splines, {});
p = geom.Path ([0 0; 1 0; 1 1; 0 1], 'Closed', true, 'Midpoints', [NaN NaN; NaN NaN; 0.5 1.5; NaN 0]);
assert (size (p.Midpoints), [4 3]);
assert (p.Midpoints(3, :), [0.5 1.5 0]);
assert (all (isnan (p.Midpoints(4, :))));
expect_error (@() geom.Path ([0 0; 1 0], 'Midpoints', [NaN NaN; NaN NaN]), ...
              'geom.Path: Midpoints must be a real matrix of one row per segment.');
expect_error (@() geom.Path ([0 0; 1 0], 'Splines', {[], []}), ...
              'geom.Path: Splines must be a cell array of at most one entry per segment.');
expect_error (@() geom.Path ([0 0; 1 0], 'Splines', {5}), ...
              'geom.Path: each entry of Splines must be empty or a geom.Spline.');
expect_error (@() geom.Path ([0 0]), 'geom.Path: P must hold at least two vertices.');

chain = str2func ('geom.Path.chain');
% Pieces in any order and direction close into one square, starting with
% the first piece; a polyline's bulge becomes the arc's midpoint.
a = geom.Polyline ([0 0; 10 0]);
b = geom.Path ([0 10; 10 10]);
c = geom.Polyline ([10 10 0; 10 0 0]);
d = geom.Polyline ([0 0 -1; 0 10 0]);
r = chain ({a, b, c, d});
assert (numel (r), 1);
q = r{1};
assert (q.Closed);
assert (q.Vertices, [0 0 0; 10 0 0; 10 10 0; 0 10 0]);
assert (q.Midpoints(1:3, :), NaN (3, 3));
assert (q.Midpoints(4, :), [-5 5 0]);  % the arc bulges out to the left

% A gap leaves an open chain; unrelated pieces make two chains; a closed
% piece stays alone.
r = chain ({a, geom.Polyline([10 0; 10 10]), geom.Polyline([0 10; 0 5])});
assert (numel (r), 2);
assert ({r{1}.Closed, r{1}.Vertices}, {false, [0 0 0; 10 0 0; 10 10 0]});
ring = geom.Polyline ([1 0 1; -1 0 1], 'Closed', true);
r = chain ({ring, a});
assert (numel (r), 2);
assert (r{1}.Closed && ! r{2}.Closed);
assert (chain ({}), cell (1, 0));

% Pieces in a tilted frame come back in the frame of the first piece, each
% point where it was in the world; a spline piece is reversed to fit.
u = geom.UCS ([0 1 1], [0 0 0], [1 0 0]);
s = geom.Spline ([0 0; 3 2; 5 0], 'UCS', u);
r = chain ({geom.Polyline([0 0; 5 0], 'UCS', u), s});
assert (numel (r), 1);
q = r{1};
assert (q.Closed);
assert (q.UCS.Normal, u.Normal, 1e-15);
assert (q.Vertices, [0 0 0; 5 0 0], 1e-12);
sp = q.Splines{2};
[t0, t1] = sp.domain ();
assert (sp.evaluate ([t0; t1]), [5 0 0; 0 0 0], 1e-12);
assert (sp.evaluate ((t0 + t1) / 2), s.evaluate (0.5), 1e-12);
% The world geometry is what it was.
W = q.UCS.toworld (sp.evaluate (t0 + 0.25 * (t1 - t0)));
assert (W, u.toworld (s.evaluate (0.75)), 1e-12);

expect_error (@() chain (a), ...
              'geom.Path.chain: PIECES must be a cell array of geom.Polyline, geom.Path and geom.Spline objects.');
expect_error (@() chain ({a, 5}), 'geom.Path.chain: piece 2 is not a geom.Polyline, geom.Path or geom.Spline.');

% __into__ moves vertices, midpoints and spline segments together.
p = geom.Path ([0 0; 4 0; 4 4], 'Midpoints', [2 -1; NaN NaN]);
v = geom.UCS ([0 0 -1], [1 1 1], [2 1 1]);
q = __into__ (p, v);
assert (q.UCS.toworld (q.Vertices), p.Vertices, 1e-14);
assert (q.UCS.toworld (q.Midpoints(1, :)), [2 -1 0], 1e-14);
assert (isnan (q.Midpoints(2, 1)));
