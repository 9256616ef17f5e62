% The geom.UCS stand-in: the world frame, frames from a normal, an origin and
% a point on the x axis, and points between world and frame.
u = geom.UCS ();
assert ({u.Origin, u.XAxis, u.YAxis, u.Normal}, {[0 0 0], [1 0 0], [0 1 0], [0 0 1]});
assert (u.isidentity ());

% The x point is projected into the plane; the frame is right-handed.
u = geom.UCS ([0 0 2], [1 2 3], [1 5 7]);
assert ({u.Origin, u.XAxis, u.YAxis, u.Normal}, {[1 2 3], [0 1 0], [-1 0 0], [0 0 1]}, 1e-15);
u = geom.UCS ([1 1 1], [0 0 0], [1 0 0]);
M = [u.XAxis; u.YAxis; u.Normal];
assert (M * M', eye (3), 1e-15);
assert (det (M), 1, 1e-15);
assert (! u.isidentity ());

P = [1 2 3; -4 5 0.5];
assert (u.tolocal (u.toworld (P)), P, 1e-14);
assert (u.toworld ([1 2]), u.Origin + u.XAxis + 2 * u.YAxis, 1e-15);
assert (u.dirworld ([0 0 1]), u.Normal, 1e-15);

expect_error (@() geom.UCS ([0 0 1], [0 0 0]), 'geom.UCS: expected no arguments, or NORMAL, ORIGIN and XPOINT.');
expect_error (@() geom.UCS ([0 0 0], [0 0 0], [1 0 0]), 'geom.UCS: NORMAL must not be the zero vector.');
expect_error (@() geom.UCS ([0 0 1], [1 1 0], [1 1 5]), 'geom.UCS: XPOINT must not lie on the normal through ORIGIN.');
expect_error (@() geom.UCS ([0 0 1], 'abc', [1 0 0]), 'geom.UCS: ORIGIN must be a real finite vector of three elements.');
expect_error (@() geom.UCS ([0 0 1], [0 0 0], [1 NaN 0]), 'geom.UCS: XPOINT must be a real finite vector of three elements.');
