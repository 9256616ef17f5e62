% "loopcheck" through __occt__: crossings, meetings and containment of
% closed outlines, the frame's unnormalised axes, and short path arrays.
xy = [0 0 0; 1 0 0; 0 1 0; 0 0 1];

% A polygon as a path struct; its closed flag is false on purpose, since
% every outline counts as closed.
function p = poly (v)
  p = polypath (v, false);
end
function p = square (x0, y0, s)
  p = poly ([x0 y0; x0+s y0; x0+s y0+s; x0 y0+s]);
end
function check (r, cross, meet, inside)
  assert (islogical (r.cross) && isequal (r.cross, cross));
  assert (islogical (r.meet) && isequal (r.meet, meet));
  assert (islogical (r.inside) && isequal (r.inside, inside));
  assert (isequal (fieldnames (r)', {'cross', 'meet', 'inside'}));
end
F = false; T = true;

check (__occt__ ('loopcheck', 'c', {}, xy), false (1, 0), false (0), false (0));
check (__occt__ ('loopcheck', 'c', {square(0, 0, 1)}, xy), F, F, F);
% A triangle: every pair of its pieces are neighbours.
check (__occt__ ('loopcheck', 'c', {poly([0 0; 2 0; 1 3])}, xy), F, F, F);
% Nested squares, then squares sharing part of an edge and only a corner.
check (__occt__ ('loopcheck', 'c', {square(1, 1, 1), square(0, 0, 4)}, xy), ...
       [F F], [F F; F F], [F T; F F]);
check (__occt__ ('loopcheck', 'c', {square(0, 0, 2), square(2, 1, 2)}, xy), ...
       [F F], [F T; T F], [F F; F F]);
check (__occt__ ('loopcheck', 'c', {square(0, 0, 1), square(1, 1, 1)}, xy), ...
       [F F], [F T; T F], [F F; F F]);
% Boxes that overlap, outlines that stay apart: an L around a square.
ell = poly ([0 0; 3 0; 3 1; 1 1; 1 3; 0 3]);
check (__occt__ ('loopcheck', 'c', {ell, square(1.5, 1.5, 1)}, xy), ...
       [F F], [F F; F F], [F F; F F]);
% A figure eight crosses itself, and then nothing is inside anything.
eight = poly ([0 0; 2 2; 2 0; 0 2]);
check (__occt__ ('loopcheck', 'c', {square(-5, -5, 20), eight, square(10, 10, 1)}, xy), ...
       [F T F], false (3), false (3));
% A circle as two arcs: neighbours at both joints, no crossing.
circ = poly ([1 0; -1 0]);
circ.midpoints = [0 1 0; 0 -1 0];
check (__occt__ ('loopcheck', 'c', {circ, square(-0.25, -0.25, 0.5)}, xy), ...
       [F F], [F F; F F], [F F; T F]);

% A cubic spline from (0,0) to (1,0) whose control polygon crosses makes a
% small loop of its own; with the inner poles in order it does not.
function p = splineloop (p1, p2)
  p = poly ([0 0; 1 0]);
  p.splines{1} = struct ('poles', [0 0 0; p1 0; p2 0; 1 0 0], 'weights', [1 1 1 1], ...
                         'knots', [0 1], 'mults', [4 4], 'degree', 3);
end
check (__occt__ ('loopcheck', 'c', {splineloop([2 1], [-1 1])}, xy), T, F, F);
check (__occt__ ('loopcheck', 'c', {splineloop([0.3 1], [0.7 1])}, xy), F, F, F);
% A spline of two spans that bulges back across itself between its spans.
two = poly ([0 0; 1 0]);
two.splines{1} = struct ('poles', [0 0 0; 2 1 0; -1 1 0; 0.5 -0.5 0; 1 0 0], ...
                         'weights', ones (1, 5), 'knots', [0 0.5 1], ...
                         'mults', [4 1 4], 'degree', 3);
r = __occt__ ('loopcheck', 'c', {two}, xy);
assert (r.cross);

% The axes are used unnormalised: a gap of 0.6e-7 between two squares is a
% meeting in the plain frame, 1.2e-7 apart (no meeting) with the x axis
% doubled, and a meeting again with it halved.
pair = {square(0, 0, 1), square(1 + 0.6e-7, 0, 1)};
r = __occt__ ('loopcheck', 'c', pair, xy);
assert (r.meet(1, 2) && r.meet(2, 1));
r = __occt__ ('loopcheck', 'c', pair, [0 0 0; 2 0 0; 0 1 0; 0 0 7]);
assert (! r.meet(1, 2) && ! r.meet(2, 1));
r = __occt__ ('loopcheck', 'c', {square(0, 0, 1), square(1 + 1.5e-7, 0, 1)}, ...
              [0 0 0; 0.5 0 0; 0 1 0; 0 0 0]);
assert (r.meet(1, 2));
% The frame's origin and y axis: the loops seen in the plane z = 5 from
% above, in a frame turned a quarter.
up = {square(1, 1, 1), square(0, 0, 4)};
for k = 1:2
  up{k}.vertices(:, 3) = 5;
end
check (__occt__ ('loopcheck', 'c', up, [0 0 5; 0 1 0; -1 0 0; 0 0 1]), ...
       [F F], [F F; F F], [F T; F F]);

% A zero-length segment among the others, and a frame under 4x3.
z = poly ([0 0; 1 0; 1 0; 0 1]);
msg = errmsg (@() __occt__ ('loopcheck', 'solid.loopcheck', {square(5, 5, 1), z}, xy));
assert (strncmp (msg, 'solid.loopcheck: Open CASCADE failed', 36), msg);
expect_error (@() __occt__ ('loopcheck', 'solid.loopcheck', {square(0, 0, 1)}, xy(1:3, :)), ...
              'solid.loopcheck: a frame must be a 4x3 matrix.');

% Arrays shorter than what they serve are refused before any is read.
pathmsg = ['solid.loopcheck: a path needs three coordinates per vertex and a ' ...
           'midpoint row and a splines element for every segment.'];
splmsg = ['solid.loopcheck: a spline needs a weight for every pole and a ' ...
          'multiplicity for every knot.'];
s = square (0, 0, 1);
short = s; short.midpoints = short.midpoints(1:3, :);   % closed: 4 segments
expect_error (@() __occt__ ('loopcheck', 'solid.loopcheck', {short}, xy), pathmsg);
short = s; short.splines = cell (1, 3);
expect_error (@() __occt__ ('loopcheck', 'solid.loopcheck', {short}, xy), pathmsg);
short = splineloop ([0.3 1], [0.7 1]); short.splines{1}.weights = [1 1 1];
expect_error (@() __occt__ ('loopcheck', 'solid.loopcheck', {short}, xy), splmsg);
short = splineloop ([0.3 1], [0.7 1]); short.splines{1}.mults = 4;
expect_error (@() __occt__ ('loopcheck', 'solid.loopcheck', {short}, xy), splmsg);
disp done
