% The geom.Region stand-in and geom.Region.nest, which nests closed loops by
% containment.
sq = @(x, y, s) geom.Polyline ([x y; x+s y; x+s y+s; x y+s], 'Closed', true);
r = geom.Region (geom.Path ([0 0; 4 0; 4 4], 'Closed', true), {sq(1, 1, 1)});
assert (isa (r.Outline, 'geom.Path') && isa (r.Holes{1}, 'geom.Path'));
assert (size (r.Holes), [1 1]);
assert (r.Holes{1}.Vertices, [1 1 0; 2 1 0; 2 2 0; 1 2 0]);
u = geom.UCS ([0 0 1], [0 0 3], [1 0 3]);
r = geom.Region (geom.Path ([0 0; 1 0; 1 1], 'Closed', true, 'UCS', u));
assert (r.UCS.Origin, [0 0 3]);
assert (r.Holes, cell (1, 0));
expect_error (@() geom.Region (geom.Path ([0 0; 1 0; 1 1])), 'geom.Region: OUTLINE is not closed.');
expect_error (@() geom.Region (sq(0, 0, 1), sq(0, 0, 1)), 'geom.Region: HOLES must be a cell array of closed paths.');
expect_error (@() geom.Region (5, {}), 'geom.Region: OUTLINE must be a geom.Path.');

nest = str2func ('geom.Region.nest');
% A hole, an island in the hole, and a separate square; order of outlines.
c = nest ({sq(2, 2, 4), sq(0, 0, 10), sq(20, 0, 5), sq(3, 3, 1)});
assert (numel (c), 3);
assert (c{1}.Outline.Vertices(1, :), [0 0 0]);
assert (numel (c{1}.Holes), 1);
assert (c{1}.Holes{1}.Vertices(1, :), [2 2 0]);
assert (c{2}.Outline.Vertices(1, :), [20 0 0]);
assert ({c{3}.Outline.Vertices(1, :), numel(c{3}.Holes)}, {[3 3 0], 0});
% A circle of two arcs inside a square; a closed spline around both.
circle = geom.Polyline ([1 0 1; -1 0 1], 'Closed', true);
c = nest ({circle, sq(-2, -2, 4)});
assert (numel (c), 1);
assert (c{1}.Outline.Vertices(1, :), [-2 -2 0]);
assert (c{1}.Holes{1}.Midpoints, [0 1 0; 0 -1 0], 1e-15);
blob = geom.Spline ([5 0; 0 5; -5 0; 0 -5], 'Closed', true);
c = nest ({circle, blob});
assert (numel (c), 1);
assert (numel (c{1}.Holes), 1);
assert (! isempty (c{1}.Outline.Splines{1}));
% The loops of one region share its frame, whichever frames they came in.
t = geom.UCS ([0 0 1], [0 0 0], [0 1 0]);
c = nest ({sq(0, 0, 10), geom.Polyline([1 -1; 2 -1; 2 -2], 'Closed', true, 'UCS', t)});
assert (numel (c), 1);
assert (c{1}.Holes{1}.UCS.isidentity ());
assert (c{1}.Holes{1}.Vertices, [1 1 0; 1 2 0; 2 2 0], 1e-15);
assert (nest ({}), cell (1, 0));

lifted = geom.Polyline ([0 0; 1 0; 1 1], 'Closed', true, 'UCS', geom.UCS ([0 1 0], [0 0 0], [1 0 0]));
expect_error (@() nest ({sq(0, 0, 10), lifted}), 'geom.Region.nest: the loops do not lie in one plane.');
expect_error (@() nest ({sq(0, 0, 1), geom.Polyline([0 0; 1 1])}), 'geom.Region.nest: loop 2 is not closed.');
expect_error (@() nest (sq(0, 0, 1)), 'geom.Region.nest: LOOPS must be a cell array of closed loops.');

% __into__ re-expresses outline and holes together.
r = nest ({sq(0, 0, 10), sq(2, 2, 1)}){1};
v = geom.UCS ([0 0 1], [5 5 0], [6 5 0]);
q = __into__ (r, v);
assert (q.UCS.Origin, [5 5 0]);
assert (q.Outline.Vertices(1, :), [-5 -5 0]);
assert (q.Holes{1}.Vertices(1, :), [-3 -3 0]);
