% "volume", "centroid" and "area" through __occt__: arguments, results and
% the shapes the Octave side can make.
tol = 1e-9;
b = __occt__ ('translate', 'c', __occt__ ('box', 'c', 1, 2, 3), [1 2 3]);
assert (__occt__ ('volume', 'c', b, 1e-9), 6, tol);
assert (__occt__ ('area', 'c', b), 22, tol);
c = __occt__ ('centroid', 'c', b, 1e-9);
assert (size (c), [1 3]);
assert (c, [1.5 3 4.5], tol);

% A cylinder: curved faces are measured exactly too.
y = __occt__ ('cylinder', 'c', 2, 5);
assert (__occt__ ('volume', 'c', y, 1e-6), pi * 4 * 5, 1e-6);
assert (__occt__ ('area', 'c', y), 2 * pi * 2 * 5 + 2 * pi * 4, 1e-9);
assert (__occt__ ('centroid', 'c', y, 1e-6), [0 0 2.5], 1e-9);

% A plate with a hole cut through it.
plate = __occt__ ('box', 'c', 80, 50, 8);
pin = __occt__ ('translate', 'c', __occt__ ('cylinder', 'c', 10, 20), [40 25 -6]);
r = __occt__ ('cut', 'c', plate, pin);
assert (__occt__ ('volume', 'c', r{1}, 1e-9), 80 * 50 * 8 - pi * 100 * 8, 1e-6);
assert (__occt__ ('area', 'c', r{1}), ...
        2 * (80 * 50 - pi * 100) + 2 * (80 + 50) * 8 + 2 * pi * 10 * 8, 1e-6);
assert (__occt__ ('centroid', 'c', r{1}, 1e-9), [40 25 4], 1e-9);

% No shape: nothing to measure, and no centre.
for e = {[], uint8([]), {}}
  assert (__occt__ ('volume', 'c', e{1}, 1e-9), 0);
  assert (__occt__ ('area', 'c', e{1}), 0);
  c = __occt__ ('centroid', 'c', e{1}, 1e-9);
  assert (size (c), [1 3]);
  assert (all (isnan (c)));
end

% A mirrored solid keeps its volume.
m = __occt__ ('mirror', 'c', b, [1 0 0], [0 0 0]);
assert (__occt__ ('volume', 'c', m, 1e-9), 6, tol);
assert (__occt__ ('centroid', 'c', m, 1e-9), [-1.5 3 4.5], tol);

% The shape is read before a missing tolerance is noticed.
expect_error (@() __occt__ ('volume', 'solid.Shape.volume', b), ...
              "__occt__: too few arguments for 'volume'.");
expect_error (@() __occt__ ('centroid', 'solid.Shape.centroid', b), ...
              "__occt__: too few arguments for 'centroid'.");
expect_error (@() __occt__ ('area', 'solid.Shape.area'), ...
              "__occt__: too few arguments for 'area'.");
expect_error (@() __occt__ ('volume', 'solid.Shape.volume', [1 2 3]), ...
              'solid.Shape.volume: shape data must be uint8.');
bad = b;
bad(end) = 0;
expect_error (@() __occt__ ('centroid', 'solid.Shape.centroid', bad), ...
              'solid.Shape.centroid: shape data is damaged, or was not made by this version of the package.');
