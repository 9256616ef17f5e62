% "section": a shape cut by the plane of a frame, as region structs in the
% frame's own coordinates.
xy = [0 0 0; 1 0 0; 0 1 0; 0 0 1];
at = @(h) [0 0 h; 1 0 0; 0 1 0; 0 0 1];
cube = __occt__ ('box', 'c', 1, 1, 1);

function check_loop (l, type, n)
  % A 1xN cell of pieces of one type, joined end to start, flat.
  assert (iscell (l) && isequal (size (l), [1 n]));
  for k = 1:n
    p = l{k};
    assert (strcmp (p.type, type));
    assert (p.points(:,3), zeros (rows (p.points), 1));
    nxt = l{mod (k, n) + 1};
    assert (p.points(end,:), nxt.points(1,:), 1e-9);
  end
end

% A cube through its middle: one square, no holes.
r = __occt__ ('section', 'c', cube, at (0.5));
assert (iscell (r) && isequal (size (r), [1 1]));
assert (fieldnames (r{1}), {'outline'; 'holes'});
check_loop (r{1}.outline, 'line', 4);
assert (fieldnames (r{1}.outline{1}), {'type'; 'points'});
assert (size (r{1}.outline{1}.points), [2 3]);
assert (iscell (r{1}.holes) && isequal (size (r{1}.holes), [1 0]));

% A tube across its axis: one region, one hole, arcs only.
tube = __occt__ ('cut', 'c', __occt__ ('cylinder', 'c', 2, 5), __occt__ ('cylinder', 'c', 1, 5)){1};
r = __occt__ ('section', 'c', tube, at (2.5));
assert (numel (r), 1);
check_loop (r{1}.outline, 'arc', 2);
assert (size (r{1}.holes), [1 1]);
check_loop (r{1}.holes{1}, 'arc', 2);
assert (norm (r{1}.holes{1}{1}.points(1,:)), 1, 1e-9);

% Two separate boxes: two regions.
two = __occt__ ('compound', 'c', cube, __occt__ ('translate', 'c', cube, [3 0 0])){1};
r = __occt__ ('section', 'c', two, at (0.5));
assert (size (r), [1 2]);
check_loop (r{1}.outline, 'line', 4);
check_loop (r{2}.outline, 'line', 4);

% Normal along x, x axis along y: the frame's y is world z, whatever row 3 says.
long = __occt__ ('box', 'c', 1, 2, 3);
r = __occt__ ('section', 'c', long, [0.5 0 0; 0 1 0; 9 9 9; 1 0 0]);
assert (numel (r), 1);
p = cell2mat (cellfun (@(q) q.points, r{1}.outline, 'UniformOutput', false)');
assert ([min(p); max(p)], [0 0 0; 2 3 0], 1e-12);

% An oblique cut of a cylinder is an ellipse: one rational spline piece.
r = __occt__ ('section', 'c', __occt__ ('cylinder', 'c', 1, 4), [0 0 2; 1 0 0; 0 1 0; 0 1 1]);
assert (numel (r{1}.outline), 1);
s = r{1}.outline{1};
assert (fieldnames (s), {'type'; 'points'; 'weights'; 'knots'; 'mults'; 'degree'});
assert (s.type, 'spline');
assert (s.degree, 2);
assert (size (s.weights), [rows(s.points) 1]);
assert (size (s.knots), size (s.mults));
assert (sum (s.mults), rows (s.points) + s.degree + 1);
assert (any (s.weights != s.weights(1)));
assert (s.points(1,:), s.points(end,:));

% Nothing to cut: a plane that misses, empty shape data.
assert (size (__occt__ ('section', 'c', cube, at (1.5))), [1 0]);
assert (size (__occt__ ('section', 'c', cube, at (-0.5))), [1 0]);
assert (size (__occt__ ('section', 'c', uint8 ([]), xy)), [1 0]);

% The frame is read before the shape.
damaged = cube;
damaged(100) = bitxor (damaged(100), uint8 (1));
expect_error (@() __occt__ ('section', 'c', damaged), "__occt__: too few arguments for 'section'.");
expect_error (@() __occt__ ('section', 'c', damaged, xy), ...
              'c: shape data is damaged, or was not made by this version of the package.');
expect_error (@() __occt__ ('section', 'c', cube, eye (3)), 'c: a frame must be a 4x3 matrix.');
for axes = {[1 0 0; 0 1 0; 0 0 0], "normal"; [Inf 0 0; 0 1 0; 0 0 1], "x axis"; ...
            [1 0 0; 0 1 0; 0 0 -Inf], "normal"}'
  expect_error (@() __occt__ ('section', 'c', cube, [0 0 0.5; axes{1}]), ...
                sprintf ("c: the frame's %s must be a finite direction, not zero.", axes{2}));
end
