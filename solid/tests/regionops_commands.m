% "region2d" and "offset2d": regions combined and offset in a frame.
xy = [0 0 0; 1 0 0; 0 1 0; 0 0 1];

function r = reg (outline, varargin)
  r = struct ('frame', [0 0 0; 1 0 0; 0 1 0; 0 0 1], 'outline', outline, 'holes', {varargin});
end
function s = sq (x0, y0, x1, y1)
  s = polypath ([x0 y0; x1 y0; x1 y1; x0 y1]);
end
function a = lineloop (l)
  % Signed area of a loop of line pieces, from their start points.
  p = cell2mat (cellfun (@(q) q.points(1,:), l, 'UniformOutput', false)');
  a = sum (p(:,1) .* p([2:end 1],2) - p([2:end 1],1) .* p(:,2)) / 2;
end
function a = loopexact (l)
  % Signed area of a loop of line and arc pieces: the chords' polygon plus
  % the circular segment of each arc, added when it bulges to the right.
  a = 0;
  for i = 1:numel (l)
    p = l{i}.points(:,1:2);
    s = p(1,:); e = p(end,:);
    a += (s(1) * e(2) - e(1) * s(2)) / 2;
    if (strcmp (l{i}.type, 'arc'))
      u = e - s; w = p(2,:) - s;
      turn = u(1) * w(2) - u(2) * w(1);
      c = norm (u); h = abs (turn) / c;
      R = (c ^ 2 / 4 + h ^ 2) / (2 * h);
      t = 2 * atan2 (c / 2, R - h);
      a -= sign (turn) * R ^ 2 / 2 * (t - sin (t));
    end
  end
end

% region2d: one region, union, one cut of two, intersection by any word.
r = __occt__ ('region2d', 'c', 'union', {reg(sq (0, 0, 10, 10))}, xy);
assert (size (r), [1 1]);
assert (kinds (r{1}.outline), repmat ({'line'}, 1, 4));
assert (box2 (r{1}.outline), [0 0 10 10], 1e-9);
r = __occt__ ('region2d', 'c', 'union', {reg(sq (0, 0, 2, 2)), reg(sq (1, 1, 3, 3))}, xy);
assert (size (r), [1 1]);
assert (abs (lineloop (r{1}.outline)), 7, 1e-9);
r = __occt__ ('region2d', 'c', 'subtract', ...
              {reg(sq (0, 0, 10, 10)), reg(sq (1, 1, 2, 2)), reg(sq (5, 5, 7, 6))}, xy);
assert (size (r), [1 1]);
assert (size (r{1}.holes), [1 2]);
assert (sort (cellfun (@(h) abs (lineloop (h)), r{1}.holes)), [1 2], 1e-9);
r = __occt__ ('region2d', 'c', 'xyz', {reg(sq (0, 0, 2, 2)), reg(sq (1, 1, 3, 3)), reg(sq (1, 0, 3, 1.5))}, xy);
assert (size (r), [1 1]);
assert (box2 (r{1}.outline), [1 1 2 1.5], 1e-9);
% Disjoint, and nothing at all: no region.
r = __occt__ ('region2d', 'c', 'intersect', {reg(sq (0, 0, 1, 1)), reg(sq (2, 2, 3, 3))}, xy);
assert (iscell (r) && isequal (size (r), [1 0]));
r = __occt__ ('region2d', 'c', 'union', {}, xy);
assert (iscell (r) && isequal (size (r), [1 0]));
% The result is written in the frame's coordinates.
r = __occt__ ('region2d', 'c', 'union', {reg(sq (0, 0, 10, 10))}, [5 0 0; 0 1 0; 0 0 1; 0 0 1]);
assert (box2 (r{1}.outline), [0 -5 10 5], 1e-9);

% offset2d of a counter-clockwise 10 x 10 square by +1, each corner kind.
square = reg (sq (0, 0, 10, 10));
corners = [0 0; 10 0; 10 10; 0 10];
near = @(p) min (sqrt (sum ((corners - p(1:2)) .^ 2, 2)));
r = __occt__ ('offset2d', 'c', square, 1, 1, xy);
assert (size (r), [1 1]);
assert (kinds (r{1}.outline), repmat ({'line'}, 1, 4));
assert (box2 (r{1}.outline), [-1 -1 11 11], 1e-9);
r = __occt__ ('offset2d', 'c', square, 1, 0, xy);
k = kinds (r{1}.outline);
assert (numel (k), 8);
arcs = find (strcmp (k, 'arc'));
assert (numel (arcs), 4);
assert (all (strcmp (k(mod (arcs, 8) + 1), 'line')));
for i = arcs
  p = r{1}.outline{i}.points;
  assert (arrayfun (@(j) near (p(j,:)), 1:3), [1 1 1], 1e-9);
end
assert (box2 (r{1}.outline), [-1 -1 11 11], 1e-9);
r = __occt__ ('offset2d', 'c', square, 1, 2, xy);
l = r{1}.outline;
assert (kinds (l), repmat ({'line'}, 1, 8));
len = cellfun (@(q) norm (diff (q.points)), l);
short = find (len < 5);
assert (numel (short), 4);
assert (len(short), repmat (2 * tan (pi / 8), 1, 4), 1e-9);
for i = short
  assert (near (mean (l{i}.points)), 1, 1e-9);
end
assert (abs (lineloop (l)), 144 - 2 * (1 - tan (pi / 8)) ^ 2, 1e-9);

% Shrunk, shrunk away, and a hole that shrinks as the outline grows.
r = __occt__ ('offset2d', 'c', square, -1, 0, xy);
assert (size (r), [1 1]);
assert (box2 (r{1}.outline), [1 1 9 9], 1e-9);
assert (abs (lineloop (r{1}.outline)), 64, 1e-9);
r = __occt__ ('offset2d', 'c', square, -6, 0, xy);
assert (iscell (r) && isequal (size (r), [1 0]));
% (A region's hole runs clockwise, as its face wants it.)
r = __occt__ ('offset2d', 'c', reg (sq (0, 0, 10, 10), polypath ([3 3; 3 7; 7 7; 7 3])), 1, 1, xy);
assert (size (r), [1 1]);
assert (size (r{1}.holes), [1 1]);
assert (box2 (r{1}.holes{1}), [4 4 6 6], 1e-9);
assert (box2 (r{1}.outline), [-1 -1 11 11], 1e-9);

% A half disc: its corner arcs sit beside the big arc and stay round.
half = struct ('vertices', [-5 0 0; 5 0 0], 'midpoints', [nan nan nan; 0 5 0], ...
               'splines', {cell(1, 2)}, 'closed', true);
r = __occt__ ('offset2d', 'c', reg (half), 1, 2, xy);
k = kinds (r{1}.outline);
assert (sum (strcmp (k, 'line')), 1);
assert (sum (strcmp (k, 'arc')), numel (k) - 1);
assert (box2 (r{1}.outline), [-6 -1 6 6], 1e-9);

% Regions with holes offset either way, each corner kind: exact areas, each
% outline counter-clockwise and each hole clockwise, also in a frame seen
% from below. Holes that grow may cut the region apart or take it all.
circle = @(r) struct ('vertices', [r 0 0; -r 0 0], 'midpoints', [0 r 0; 0 -r 0], ...
                      'splines', {cell(1, 2)}, 'closed', true);
ring = reg (circle (5), circle (2));
holed = reg (sq (0, 0, 10, 10), sq (3, 3, 7, 7));
small = reg (sq (0, 0, 10, 10), sq (4.5, 4.5, 5.5, 5.5));
slot = reg (sq (0, 0, 10, 10), sq (1, 4.5, 9, 5.5));
pair = reg (sq (0, 0, 10, 10), sq (2, 3, 4, 7), sq (6, 3, 8, 7));
cut = 2 * (1 - tan (pi / 8)) ^ 2;  % what chamfering a square's four unit corners takes
cases = {holed, -1, 1, 1, 28
         holed, -0.5, 1, 1, 56
         holed, -1, 0, 1, 28 + 4 - pi
         holed, -1, 2, 1, 28 + cut
         holed, 1, 1, 1, 140
         holed, 1, 2, 1, 140 - cut
         holed, 3, 1, 1, 256
         holed, 3, 0, 1, 220 + 9 * pi
         holed, -2, 1, 0, 0
         holed, -3, 0, 0, 0
         small, -1, 1, 1, 55
         ring, -1, 0, 1, 7 * pi
         ring, -1, 1, 1, 7 * pi
         ring, 1, 0, 1, 35 * pi
         ring, 2, 0, 1, 49 * pi
         ring, -2, 0, 0, 0
         slot, -1, 1, 2, 40
         pair, -0.75, 1, 1, 72.25 - 2 * 3.5 * 5.5
         pair, -1.25, 1, 2, 7.5};
for f = {xy, [0 0 0; 1 0 0; 0 0 0; 0 0 -1]}
  for i = 1:rows (cases)
    r = __occt__ ('offset2d', 'c', cases{i,1}, cases{i,2}, cases{i,3}, f{1});
    assert (iscell (r) && isequal (size (r), [1 cases{i,4}]), 'row %d', i);
    area = 0;
    for k = 1:numel (r)
      outline = loopexact (r{k}.outline);
      holes = cellfun (@loopexact, r{k}.holes);
      assert (outline > 0 && all (holes < 0), 'row %d', i);
      area += outline + sum (holes);
    end
    assert (area, cases{i,5}, 1e-9);
  end
end

% An outline listed clockwise offsets as well as one listed the other way.
r = __occt__ ('offset2d', 'c', reg (polypath (flipud (corners))), 1, 1, xy);
assert (size (r), [1 1]);
assert (box2 (r{1}.outline), [-1 -1 11 11], 1e-9);

% Whichever way the input runs (its hole the other way), every result runs
% its outline counter-clockwise and its holes clockwise: signed areas of the
% outline and the hole for offsets and combinations of both orientations.
hole = [3 3; 3 7; 7 7; 7 3];
chamfered = 144 - 2 * (1 - tan (pi / 8)) ^ 2;
for flip = [false true]
  o = corners; h = hole;
  if (flip)
    o = flipud (o); h = flipud (h);
  end
  plain = reg (polypath (o));
  holed = reg (polypath (o), polypath (h));
  % A hole traced the same way round as its outline is still a hole.
  same = reg (polypath (o), polypath (flipud (h)));
  cases = {__occt__('offset2d', 'c', plain, 1, 1, xy), 144, []
           __occt__('offset2d', 'c', plain, 1, 2, xy), chamfered, []
           __occt__('offset2d', 'c', plain, -1, 1, xy), 64, []
           __occt__('offset2d', 'c', holed, 1, 1, xy), 144, -4
           __occt__('region2d', 'c', 'union', {holed}, xy), 100, -16
           __occt__('region2d', 'c', 'union', {same}, xy), 100, -16
           __occt__('offset2d', 'c', same, 1, 1, xy), 144, -4
           __occt__('region2d', 'c', 'x', {plain, reg(sq (5, 5, 20, 20))}, xy), 25, []};
  for i = 1:rows (cases)
    r = cases{i,1};
    assert (size (r), [1 1]);
    assert (lineloop (r{1}.outline), cases{i,2}, 1e-9);
    assert (cellfun (@lineloop, r{1}.holes), reshape (cases{i,3}, 1, []), 1e-9);
  end
  assert (__occt__ ('volume', 'c', __occt__ ('extrude', 'c', same, 1, 0, 0, 0), 1e-9), 84, 1e-9);
  % Round corners: only the sign, the arcs' chords fall short of the area.
  r = __occt__ ('offset2d', 'c', holed, 1, 0, xy);
  assert (lineloop (r{1}.outline) > 100 && lineloop (r{1}.holes{1}) < 0);
end
% A hole with no point inside its outline, beside it or around it, is
% refused rather than kept as area.
for h = {sq(20, 0, 24, 4), sq(-5, -5, 15, 15)}
  bad = reg (sq (0, 0, 10, 10), h{1});
  expect_error (@() __occt__ ('region2d', 'c', 'union', {bad}, xy), ...
                'c: a hole must lie inside its outline.');
  expect_error (@() __occt__ ('offset2d', 'c', bad, 1, 1, xy), ...
                'c: a hole must lie inside its outline.');
end
% Regions of both orientations combine as the same sets: two 2 x 2 squares
% overlapping by 1 x 1, the first one listed clockwise.
a = reg (polypath ([0 0; 0 2; 2 2; 2 0]));
for c = {'union', 7; 'subtract', 3; 'x', 1}'
  r = __occt__ ('region2d', 'c', c{1}, {a, reg(sq (1, 1, 3, 3))}, xy);
  assert (lineloop (r{1}.outline), c{2}, 1e-9);
end

% The frame is read first; the offset is written in it.
expect_error (@() __occt__ ('offset2d', 'c', square, 1, 1), "__occt__: too few arguments for 'offset2d'.");
r = __occt__ ('offset2d', 'c', square, 1, 1, [0 0 0; 1 0 0; 0 0 0; 0 0 -1]);
assert (box2 (r{1}.outline), [-1 -11 11 1], 1e-9);

% Boundaries of thousands of edges are offset apart, one child process
% each: the first child's end must not stop and rerun the command, which
% then never ended.
n = 2000; t = (0:n-1)' * 2 * pi / n;
wavy = @(r, a, k, s) polypath ((r + a * sin (k * t)) .* [cos(s * t), sin(s * t)]);
r = __occt__ ('offset2d', 'c', reg (wavy (10, 0.2, 40, 1), wavy (4, 0.1, 30, -1)), -0.05, 0, xy);
assert (numel (r), 1);
assert (numel (r{1}.holes), 1);
