% "surface": a B-spline surface fitted through a grid, as a face or a slab.
[x, y] = meshgrid (0:2, 0:2);
z = zeros (3);
function check (s, faces, solids, b)
  assert (__occt__ ('count', 'c', s, 'face'), faces);
  assert (__occt__ ('count', 'c', s, 'solid'), solids);
  assert (__occt__ ('bbox', 'c', s), b, 1e-5);
end

% Flat: a face; slabs on the normal side (+z), against it, and both.
s = __occt__ ('surface', 'c', x, y, z, 0, 0);
check (s, 1, 0, [0 0 0 2 2 0]);
assert (__occt__ ('area', 'c', s), 4, 1e-9);
s = __occt__ ('surface', 'c', x, y, z, 1, 0);
check (s, 6, 1, [0 0 0 2 2 1]);
assert (__occt__ ('volume', 'c', s, 1e-9), 4, 1e-6);
s = __occt__ ('surface', 'c', x, y, z, 0, 1);
check (s, 6, 1, [0 0 -1 2 2 0]);
s = __occt__ ('surface', 'c', x, y, z, 1, 1);
check (s, 6, 1, [0 0 -1 2 2 1]);
assert (__occt__ ('volume', 'c', s, 1e-9), 8, 1e-6);
% The transposed grid turns the normal round.
s = __occt__ ('surface', 'c', x', y', z', 1, 0);
check (s, 6, 1, [0 0 -1 2 2 0]);

% The lower half of a cylinder of radius 5 about the x axis: the normal
% points at the axis, so only a thickness below 5 fits on that side.
[u, t] = meshgrid (0:2:6, linspace (-0.6, 0.6, 5));
cx = u; cy = 5 * sin (t); cz = -5 * cos (t);
function r = tightest (f, side)
  try
    f ();
    error ('no error');
  catch e
    head = ['c: the surface curves more tightly than the thickness ' side ...
            ' allows; its tightest radius on that side is '];
    assert (strncmp (e.message, head, numel (head)), e.message);
    r = str2double (e.message(numel (head) + 1:end - 1));
  end
end
r = tightest (@() __occt__ ('surface', 'c', cx, cy, cz, 6, 0), 'along its normal');
assert (abs (r - 5) < 0.1);
s = __occt__ ('surface', 'c', cx, cy, cz, 4, 0);
assert (__occt__ ('count', 'c', s, 'solid'), 1);
s = __occt__ ('surface', 'c', cx, cy, cz, 0, 6);
assert (__occt__ ('count', 'c', s, 'solid'), 1);
% Transposed, the same thicknesses change sides.
r = tightest (@() __occt__ ('surface', 'c', cx', cy', cz', 0, 6), 'against its normal');
assert (abs (r - 5) < 0.1);
s = __occt__ ('surface', 'c', cx', cy', cz', 6, 0);
assert (__occt__ ('count', 'c', s, 'solid'), 1);

% Grids that do not fit together, or are one row or column thick.
expect_error (@() __occt__ ('surface', 'c', x, y(1:2,:), z, 0, 0), 'c: X, Y and Z must have the same size.');
expect_error (@() __occt__ ('surface', 'c', x, y, z(:,1:2), 1, 0), 'c: X, Y and Z must have the same size.');
unfit = 'c: Open CASCADE could not fit a surface through the grid.';
expect_error (@() __occt__ ('surface', 'c', x(1,:), y(1,:), z(1,:), 1, 0), unfit);
expect_error (@() __occt__ ('surface', 'c', x(:,1), y(:,1), z(:,1), 0, 1), unfit);
expect_error (@() __occt__ ('surface', 'c', x(:,1), y(:,1), z(:,1), 0, 0), unfit);
expect_error (@() __occt__ ('surface', 'c', [], [], [], 0, 0), unfit);
% Points all in one place, or all on one line (slanted, or one row
% repeated), span no surface.
line = 'c: the grid''s points must not all lie on one line.';
[u, v] = meshgrid (0:3, 0:2);
for g = {{ones(3), ones(3), ones(3)}, {u, 2 * u, -u}, {u, zeros(3, 4), 1e-8 * v}}
  for t = [0 1]
    expect_error (@() __occt__ ('surface', 'c', g{1}{:}, t, 0), line);
  end
end
% Off the line by more than 1e-7 is a surface.
assert (__occt__ ('area', 'c', __occt__ ('surface', 'c', u, zeros (3, 4), 1e-6 * v, 0, 0)), ...
        6e-6, 1e-9);
