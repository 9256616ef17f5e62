% The geom.Polyline stand-in: construction, options, and re-expression in
% another frame by __into__.
p = geom.Polyline ([0 0; 10 0; 10 10]);
assert (p.Vertices, [0 0 0; 10 0 0; 10 10 0]);
assert (p.Closed, false);
assert (p.UCS.isidentity ());

u = geom.UCS ([0 0 1], [0 0 5], [1 0 5]);
p = geom.Polyline ([0 0 1; 10 0 0], 'closed', 1, 'ucs', u);
assert (p.Closed, true);
assert (p.UCS.Origin, [0 0 5]);

who = 'geom.Polyline';
expect_error (@() geom.Polyline (), 'geom.Polyline: expected the vertices V.');
bad = 'geom.Polyline: V must be a real finite matrix of two or three columns and at least two rows.';
expect_error (@() geom.Polyline ([1 2]), bad);
expect_error (@() geom.Polyline ([1 2 3 4; 5 6 7 8]), bad);
expect_error (@() geom.Polyline ([0 0; Inf 0]), bad);
expect_error (@() geom.Polyline ([0 0; 1 0], 'Closed'), 'geom.Polyline: Name/Value arguments must come in pairs.');
expect_error (@() geom.Polyline ([0 0; 1 0], 'Colour', 1), "geom.Polyline: unknown option 'Colour'.");
expect_error (@() geom.Polyline ([0 0; 1 0], 'Closed', 'yes'), 'geom.Polyline: Closed must be true or false.');
expect_error (@() geom.Polyline ([0 0; 1 0], 'UCS', eye (3)), 'geom.Polyline: UCS must be a geom.UCS.');

% The same geometry in another frame of the same plane; seen from below,
% arcs turn the other way. The object handed in is unchanged.
p = geom.Polyline ([0 0 1; 2 0 0.5; 2 2 0], 'Closed', true);
up = geom.UCS ([0 0 1], [1 1 0], [1 2 0]);
q = __into__ (p, up);
assert (q.Vertices, [-1 1 1; -1 -1 0.5; 1 -1 0], 1e-15);
assert (q.UCS.Origin, [1 1 0]);
assert (p.UCS.isidentity ());
down = geom.UCS ([0 0 -1], [0 0 0], [1 0 0]);
q = __into__ (p, down);
assert (q.Vertices, [0 0 -1; 2 0 -0.5; 2 -2 0], 1e-15);
assert (q.UCS.toworld (q.Vertices(:, 1:2)), p.UCS.toworld (p.Vertices(:, 1:2)), 1e-15);
expect_error (@() __into__ (p, geom.UCS ([0 0 1], [0 0 1], [1 0 1])), ...
              '__into__: the polyline does not lie in the plane of U.');
expect_error (@() __into__ (p, 5), '__into__: U must be a geom.UCS.');
expect_error (@() __into__ (5, up), '__into__: OBJ must be a geom.Polyline, geom.Spline, geom.Path or geom.Region.');
