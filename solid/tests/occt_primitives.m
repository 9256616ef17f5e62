% Primitives, placements and queries, checked by bounding boxes and counts.
tol = 1e-9;
bbox = @(s) __occt__ ('bbox', 'c', s);

% Wedge: a full top is the box; a top reduced to x = 1 is a ridge.
w = __occt__ ('wedge', 'c', 2, 3, 1, [0 0 2 3]);
assert (bbox (w), [0 0 0 2 3 1], tol);
assert (__occt__ ('count', 'c', w, 'face'), 6);
r = __occt__ ('wedge', 'c', 2, 3, 1, [1 0 1 3]);
assert (bbox (r), [0 0 0 2 3 1], tol);
assert (__occt__ ('count', 'c', r, 'face'), 5);
assert (__occt__ ('valid', 'c', r));

for p = {{'cone', 2, 1, 3}, {'torus', 5, 1}, {'sphere', 2}, {'cylinder', 1, 4}}
  s = __occt__ (p{1}{1}, 'c', p{1}{2:end});
  assert (islogical (__occt__ ('valid', 'c', s)) && __occt__ ('valid', 'c', s));
end
assert (bbox (__occt__ ('cylinder', 'c', 1, 4)), [-1 -1 0 1 1 4], tol);
assert (bbox (__occt__ ('torus', 'c', 5, 1)), [-6 -6 -1 6 6 1], 1e-6);

b = __occt__ ('box', 'c', 1, 1, 1);
% place: rows are origin, x, y (ignored), normal.
assert (bbox (__occt__ ('place', 'c', b, [1 2 3; 1 0 0; 0 1 0; 0 0 1])), [1 2 3 2 3 4], tol);
assert (bbox (__occt__ ('place', 'c', b, [1 2 3; 1 0 0; 7 7 7; 0 0 1])), [1 2 3 2 3 4], tol);
% normal along x, x along y: local z goes to world x, local y to world z.
long = __occt__ ('box', 'c', 1, 2, 3);
assert (bbox (__occt__ ('place', 'c', long, [0 0 0; 0 1 0; 0 0 0; 1 0 0])), [0 0 0 3 1 2], tol);

assert (bbox (__occt__ ('translate', 'c', b, [1 2 3])), [1 2 3 2 3 4], tol);
% rotate 90 degrees about z: (1,0,0) goes to (0,1,0).
assert (bbox (__occt__ ('rotate', 'c', b, 90, [0 0 1], [0 0 0])), [-1 0 0 0 1 1], tol);
assert (bbox (__occt__ ('rotate', 'c', b, 90, [0 0 2], [1 0 0])), [0 -1 0 1 0 1], tol);
assert (bbox (__occt__ ('mirror', 'c', b, [1 0 0], [2 0 0])), [3 0 0 4 1 1], tol);
assert (bbox (__occt__ ('scale', 'c', b, 2, [1 1 1])), [-1 -1 -1 1 1 1], tol);
% gscale keeps the centre and comes back with six planar, valid faces.
g = __occt__ ('gscale', 'c', b, [2 1 1], [1 0 0]);
assert (bbox (g), [-1 0 0 1 1 1], 1e-6);
assert (__occt__ ('count', 'c', g, 'face'), 6);
assert (__occt__ ('valid', 'c', g));
assert (bbox (__occt__ ('gscale', 'c', b, [1 2 3], [0 0 0])), [0 0 0 1 2 3], 1e-6);

% Arrays too short for a point, a direction or the factors, and a top
% rectangle short of four numbers, are the caller's error.
three = 'c: expected at least three numbers.';
short = {{'translate', b, [1 2]}
         {'rotate', b, 90, [0 1], [0 0 0]}
         {'rotate', b, 90, [0 0 1], [0 0]}
         {'mirror', b, [1 0], [0 0 0]}
         {'mirror', b, [1 0 0], 2}
         {'scale', b, 2, []}
         {'gscale', b, [2 2], [0 0 0]}
         {'gscale', b, [2 2 2], [0 0]}};
for k = 1:numel (short)
  expect_error (@() __occt__ (short{k}{1}, 'c', short{k}{2:end}), three);
end
expect_error (@() __occt__ ('wedge', 'c', 2, 3, 1, [0 0 2]), 'c: the top rectangle needs four numbers.');
expect_error (@() __occt__ ('wedge', 'c', 2, 3, 1, []), 'c: the top rectangle needs four numbers.');

% count of anything else is solids; bbox ignores tolerances.
assert (__occt__ ('count', 'c', b, 'whatever'), 1);
assert (bbox (b), [0 0 0 1 1 1]);
