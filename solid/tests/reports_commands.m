% "edges" and "faces" through __occt__: the Octave shapes of the reports,
% for a cylinder and for empty shape data.
c = __occt__ ('cylinder', 'c', 1, 2);
e = __occt__ ('edges', 'c', c);
assert (iscell (e) && isequal (size (e), [1 5]));
assert (iscellstr (e{1}) && isequal (size (e{1}), [3 1]));
assert (isequal (sort (e{1}'), {'circle', 'circle', 'line'}));
assert (islogical (e{4}) && isequal (size (e{4}), [3 1]));
seam = find (strcmp (e{1}, 'line'));
assert (e{4}(seam) && isequal (e{2}(seam, :), [0 0 1]));
f = __occt__ ('faces', 'c', c);
assert (isequal (size (f), [1 4]) && isequal (size (f{2}), [3 3]));
side = find (strcmp (f{1}, 'cylinder'));
assert (isequal (e{5}{seam}, side) && isequal (size (e{5}{seam}), [1 1]));
assert (isequal (f{3}(side, :), [0 0 1]) && all (isnan (f{2}(side, :))));
assert (norm (f{4}(side, :) - [-1 -1 0 1 1 2]) < 1e-9);

% No shape: exact empty sizes and classes.
e = __occt__ ('edges', 'c', []);
assert (iscell (e{1}) && isequal (size (e{1}), [0 1]));
assert (isa (e{2}, 'double') && isequal (size (e{2}), [0 3]));
assert (isequal (size (e{3}), [0 6]));
assert (islogical (e{4}) && isequal (size (e{4}), [0 1]));
assert (iscell (e{5}) && isequal (size (e{5}), [0 1]));
f = __occt__ ('faces', 'c', uint8 ([]));
assert (iscell (f{1}) && isequal (size (f{1}), [0 1]));
assert (isequal (size (f{2}), [0 3]) && isequal (size (f{3}), [0 3]) && isequal (size (f{4}), [0 6]));

% A cone to a point: the apex edge has no direction and no faces (1x0).
e = __occt__ ('edges', 'c', __occt__ ('cone', 'c', 1, 0, 1));
apex = find (strcmp (e{1}, 'degenerate'));
assert (isscalar (apex) && e{4}(apex) && all (isnan (e{2}(apex, :))));
assert (isa (e{5}{apex}, 'double') && isequal (size (e{5}{apex}), [1 0]));

expect_error (@() __occt__ ('faces', 'solid.Shape.faces', uint8 (1:30)), ...
              'solid.Shape.faces: shape data is not an Open CASCADE shape.');
expect_error (@() __occt__ ('edges', 'c'), "__occt__: too few arguments for 'edges'.");
disp done
