% "tessellate" and "points" through __occt__: the mesh matrices, angles in
% degrees, and points that are the mesh's nodes.
b = __occt__ ('box', 'c', 1, 1, 1);
r = __occt__ ('tessellate', 'c', b, 0.1, 30);
assert (iscell (r) && isequal (size (r), [1 3]));
[V, T, K] = r{:};
assert (size (V), [24 3]);
assert (size (T), [12 3]);
assert (K, ones (12, 1));
assert (all (T(:) >= 1 & T(:) <= 24) && all (T(:) == round (T(:))));
% Every triangle faces out of the box.
n = cross (V(T(:,2),:) - V(T(:,1),:), V(T(:,3),:) - V(T(:,1),:));
mid = (V(T(:,1),:) + V(T(:,2),:) + V(T(:,3),:)) / 3;
assert (all (sum (n .* (mid - 0.5), 2) > 0));

% The points of one solid are the nodes of its mesh, in the same order.
s = __occt__ ('translate', 'c', __occt__ ('sphere', 'c', 2), [1 2 3]);
r = __occt__ ('tessellate', 'c', s, 0.05, 20);
assert (__occt__ ('points', 'c', s, 0.05, 20), r{1});
assert (all (r{3} == 1));

% The angle is in degrees: 5 degrees needs more triangles than 60.
s = __occt__ ('sphere', 'c', 1);
fine = __occt__ ('tessellate', 'c', s, 1, 5);
coarse = __occt__ ('tessellate', 'c', s, 1, 60);
assert (rows (fine{2}) > 10 * rows (coarse{2}));

% No shape, no mesh: empty matrices of the right widths.
r = __occt__ ('tessellate', 'c', [], 0.1, 30);
assert (size (r{1}), [0 3]);
assert (size (r{2}), [0 3]);
assert (size (r{3}), [0 1]);
assert (size (__occt__ ('points', 'c', [], 0.1, 30)), [0 3]);

for w = {'tessellate', 'points'}
  expect_error (@() __occt__ (w{1}, 'solid.Shape.mesh', b, 0.1), ...
                sprintf ("__occt__: too few arguments for '%s'.", w{1}));
  expect_error (@() __occt__ (w{1}, 'solid.Shape.mesh', 1), ...
                'solid.Shape.mesh: shape data must be uint8.');
  % The mesher would never come back from a NaN, and says nothing of its
  % own words for the rest.
  ball = __occt__ ('sphere', 'c', 10);
  for bad = {0, -1, NaN, Inf}
    expect_error (@() __occt__ (w{1}, 'solid.Shape.mesh', ball, bad{1}, 30), ...
                  'solid.Shape.mesh: the deflection must be a positive finite number.');
    expect_error (@() __occt__ (w{1}, 'solid.Shape.mesh', ball, 0.1, bad{1}), ...
                  'solid.Shape.mesh: the angle must be a positive finite number of degrees.');
  end
end

% Two solids in a compound: each triangle carries its solid's number.
two = __occt__ ('compound', 'c', b, __occt__ ('translate', 'c', b, [3 0 0]));
r = __occt__ ('tessellate', 'c', two{1}, 0.1, 30);
assert (r{3}, [ones(12, 1); 2 * ones(12, 1)]);
assert (all (r{1}(1:24, 1) <= 1) && all (r{1}(25:48, 1) >= 3));

% The work is bounded by what the mesh would cost, not by the shape's size
% over the deflection: a long bar with a bore meshes at a deflection 1/100000
% of its length, a big sphere at a tiny one is refused in our own words with
% the deflection it would take, and so is an angle no deflection can help.
bar = __occt__ ('cut', 'c', __occt__ ('box', 'c', 1000, 10, 10), ...
                __occt__ ('translate', 'c', __occt__ ('cylinder', 'c', 2, 10), [500 5 0]));
two = __occt__ ('compound', 'c', bar{1}, __occt__ ('translate', 'c', bar{1}, [0 20 0]));
r = __occt__ ('tessellate', 'c', two{1}, 0.01, 20);
assert (unique (r{3})', [1 2]);
assert (rows (__occt__ ('points', 'c', bar{1}, 0.01, 20)) > 100);
big = __occt__ ('sphere', 'c', 1000);
for w = {'tessellate', 'points'}
  expect_error (@() __occt__ (w{1}, 'c', big, 1e-6, 20), ...
                'c: the mesh of this shape would be too large at deflection 1e-06; it needs a deflection of at least 0.06.');
  expect_error (@() __occt__ (w{1}, 'c', ball, 0.1, 1e-6), ...
                'c: the mesh of this shape would be too large at this angle.');
end
% A cylinder wide or fine beyond what the mesher can hold (its discs would
% take gigabytes and the mesher's threads abort Octave) is refused before
% meshing, as a sphere is.
for c = {{1e5, 1e-3, '0.031'}, {1e4, 1e-4, '0.0032'}, {1, 1e-7, '2.5e-06'}}
  [r, d, need] = c{1}{:};
  expect_error (@() __occt__ ('tessellate', 'c', __occt__ ('cylinder', 'c', r, 1), d, 20), ...
                sprintf ('c: the mesh of this shape would be too large at deflection %s; it needs a deflection of at least %s.', ...
                         num2str (d), need));
end

