% "extrude", "revolve", "loft", "sweep" and "helix": volumes, boxes and
% sections against exact geometry, and the commands' own refusals.
o = @(varargin) __occt__ (varargin{:});
vol = @(s) o ('volume', 'c', s, 1e-9);
bbox = @(s) o ('bbox', 'c', s);
xy = [0 0 0; 1 0 0; 0 1 0; 0 0 1];

% A rectangle in the plane z (or, with a permutation of columns, elsewhere).
function p = rect (x0, y0, x1, y1, z, cols)
  v = [x0 y0 z; x1 y0 z; x1 y1 z; x0 y1 z];
  if (nargin > 5)
    v = v(:,cols);
  end
  p = polypath (v);
end
% Holes run the other way round.
function p = hole (x0, y0, x1, y1, z)
  p = rect (x0, y0, x1, y1, z);
  p.vertices = flipud (p.vertices);
end
function r = region (frame, outline, varargin)
  r = struct ('frame', frame, 'outline', outline, 'holes', {varargin});
end
% Box of the points of a section at height z (frame normal z).
function b = cutbox (s, z)
  r = __occt__ ('section', 'c', s, [0 0 z; 1 0 0; 0 1 0; 0 0 1]);
  assert (numel (r), 1);
  b = box2 (r{1}.outline);
  for k = 1:numel (r{1}.holes)
    b(end+1,:) = box2 (r{1}.holes{k});
  end
end
% A frustum of square ends a and b, height h.
frustum = @(a, b, h) h / 3 * (a^2 + b^2 + a * b);

sq = region (xy, rect (0, 0, 10, 10, 0));
holed = region (xy, rect (0, 0, 10, 10, 0), hole (4, 4, 6, 6, 0));

% extrude, straight: from down below the plane to up above it.
s = o ('extrude', 'c', sq, 10, 0, 0, 0);
assert (bbox (s), [0 0 0 10 10 10], 1e-9);
assert (vol (s), 1000, 1e-9);
assert (bbox (o ('extrude', 'c', sq, 10, 5, 0, 0)), [0 0 -5 10 10 10], 1e-9);
% The frame's normal along x, not of unit length; the square lies in y, z.
side = region ([0 0 0; 0 2 0; 0 0 3; 4 0 0], rect (0, 0, 10, 10, 0, [3 1 2]));
assert (bbox (o ('extrude', 'c', side, 3, 0, 0, 0)), [0 0 0 3 10 10], 1e-9);
assert (vol (o ('extrude', 'c', holed, 10, 0, 0, 0)), 960, 1e-9);

% extrude, tapered: 10 degrees shrinks each side by h tan(10) per unit height.
t = tand (10);
s = o ('extrude', 'c', sq, 10, 0, 10, 0);
assert (vol (s), frustum (10, 10 - 20 * t, 10), 1e-6);
assert (cutbox (s, 5), [0.881634903542 0.881634903542 9.118365096458 9.118365096458], 1e-7);
assert (diff (cutbox (s, 5)([1 3])), 8.2367, 1e-4);
% -10 degrees: the far end is larger.
s = o ('extrude', 'c', sq, 10, 0, -10, 0);
assert (vol (s), frustum (10, 10 + 20 * t, 10), 1e-6);
assert (bbox (s), [-10*t -10*t 0 10+10*t 10+10*t 10], 1e-6);
% The hole widens as the outline narrows.
s = o ('extrude', 'c', holed, 10, 0, 10, 0);
assert (vol (s), frustum (10, 10 - 20 * t, 10) - frustum (2, 2 + 20 * t, 10), 1e-6);
assert (cutbox (s, 5), [5*t 5*t 10-5*t 10-5*t; 4-5*t 4-5*t 6+5*t 6+5*t], 1e-7);
% Tapered up, straight down: one solid.
s = o ('extrude', 'c', sq, 10, 5, 10, 0);
assert (o ('count', 'c', s, 'solid'), 1);
assert (vol (s), frustum (10, 10 - 20 * t, 10) + 500, 1e-6);
assert (bbox (s), [0 0 -5 10 10 10], 1e-6);
% A taper on the lower side only hangs below the plane, mirrored.
s = o ('extrude', 'c', sq, 5, 10, 0, 10);
assert (o ('count', 'c', s, 'solid'), 1);
assert (vol (s), frustum (10, 10 - 20 * t, 10) + 500, 1e-6);
assert (bbox (s), [0 0 -10 10 10 5], 1e-6);
assert (cutbox (s, -5), [5*t 5*t 10-5*t 10-5*t], 1e-7);
% With a hole, either way round: one valid solid.
for c = {[10 5 10 0], [5 10 0 10]}
  s = o ('extrude', 'c', holed, num2cell (c{1}){:});
  assert (o ('valid', 'c', s));
  assert (vol (s), frustum (10, 10 - 20 * t, 10) - frustum (2, 2 + 20 * t, 10) + 480, 1e-6);
end
s = o ('extrude', 'c', sq, 0, 10, 0, 10);
assert (bbox (s), [0 0 -10 10 10 0], 1e-6);
% An arc and a line: each side drafts its own edge, not the whole circle
% (a half disc of radius 5 integrates to 169.381434 from exact sections),
% also where arcs of one circle are joined by flats at x = -4 and 4.
half = region (xy, struct ('vertices', [5 0 0; -5 0 0], 'midpoints', [0 5 0; NaN NaN NaN], ...
                           'splines', {cell(1, 2)}, 'closed', true));
s = o ('extrude', 'c', half, 5, 0, 5, 0);
assert (vol (s), 169.381434, 1e-6);
assert (bbox (s)([2 5]), [0 5], 1e-6);
flats = region (xy, struct ('vertices', [4 -3 0; 4 3 0; -4 3 0; -4 -3 0], ...
                            'midpoints', [NaN NaN NaN; 0 5 0; NaN NaN NaN; 0 -5 0], ...
                            'splines', {cell(1, 4)}, 'closed', true));
assert (bbox (o ('extrude', 'c', flats, 5, 0, 5, 0))([1 4]), [-4 4], 1e-6);
% Steep enough to swallow the square: no wire is left at the far end.
expect_error (@() o ('extrude', 'f', sq, 10, 0, 50, 0), ...
              'f: Open CASCADE could not compute the taper.');
% A taper of NaN or 90 degrees is a taper that cannot be built.
for a = {NaN, 90, Inf}
  expect_error (@() o ('extrude', 'f', sq, 10, 0, a{1}, 0), ...
                'f: Open CASCADE could not compute the taper.');
end
% Every sign of the heights spans from -down to up, straight or tapered;
% a span that leaves the region's plane keeps each side's lean from the
% plane: square and circle frustums between depths 5 and 10 at 5 degrees.
disc = region (xy, struct ('vertices', [5 0 0; -5 0 0], 'midpoints', [0 5 0; 0 -5 0], ...
                           'splines', {cell(1, 2)}, 'closed', true));
t5 = tand (5);
cone = @(a, b, h) pi * h / 3 * (a^2 + b^2 + a * b);
for c = {{sq, 500, frustum(10 - 10 * t5, 10 - 20 * t5, 5)}, ...
         {disc, 125 * pi, cone(5 - 5 * t5, 5 - 10 * t5, 5)}}
  [r, straight, tapered] = c{1}{:};
  for ud = {[-5 10 -10 -5], [10 -5 5 10], [5 -10 5 10], [-10 5 -10 -5]}
    [u, d, z0, z1] = num2cell (ud{1}){:};
    s = o ('extrude', 'c', r, u, d, 0, 0);
    assert (vol (s), straight, 1e-6);
    s = o ('extrude', 'c', r, u, d, 5, 5);
    assert (o ('valid', 'c', s));
    assert (vol (s), tapered, 1e-6);
    assert (bbox (s)([3 6]), [z0 z1], 1e-6);
  end
end
% Both heights negative: the span from -5 to 5 all the same.
assert (vol (o ('extrude', 'c', sq, -5, -5, 5, 5)), 2 * frustum (10, 10 - 10 * t5, 5), 1e-6);
% No height, in either form.
for ud = {[0 0], [3 -3], [-2 2]}
  for tp = [0 5]
    expect_error (@() o ('extrude', 'f', sq, ud{1}(1), ud{1}(2), tp, tp), ...
                  'f: the extrusion has no height: up and down add up to zero.');
  end
end

% revolve about the region's y axis (world z here): Pappus, 4 * 2 pi * 6.
ring = region ([0 0 0; 1 0 0; 0 0 1; 0 -1 0], rect (5, 0, 7, 2, 0, [1 3 2]));
for a = {360, 400}
  s = o ('revolve', 'c', ring, a{1});
  assert (vol (s), 48 * pi, 1e-6);
  assert (bbox (s), [-7 -7 0 7 7 2], 1e-6);
end
% A quarter turns from the region's plane towards +y; -90 towards -y.
s = o ('revolve', 'c', ring, 90);
assert (vol (s), 12 * pi, 1e-6);
assert (bbox (s), [0 0 0 7 7 2], 1e-6);
assert (bbox (o ('revolve', 'c', ring, -90)), [0 -7 0 7 0 2], 1e-6);

% loft: the holes of later regions follow the first region's by position.
at = @(z) [0 0 z; 1 0 0; 0 1 0; 0 0 1];
ends = {region(at (0), rect (0, 0, 10, 10, 0), hole (3, 3, 7, 7, 0)), ...
        region(at (10), rect (0, 0, 10, 10, 10), hole (3, 3, 7, 7, 10))};
s = o ('loft', 'c', ends, true);
assert (vol (s), 840, 1e-6);
assert (size (cutbox (s, 5)), [2 4]);
third = region (at (20), rect (0, 0, 10, 10, 20), hole (3, 3, 7, 7, 20), hole (8, 8, 9, 9, 20));
s = o ('loft', 'c', [ends {third}], true);
assert (vol (s), 1680, 1e-6);
assert (size (cutbox (s, 15)), [2 4]);
% Squares of sides 10, 6, 10: ruled, two frustums; smooth, a waist narrower
% between the sections and exact at them.
waist = {region(at (0), rect (0, 0, 10, 10, 0)), region(at (5), rect (2, 2, 8, 8, 5)), ...
         region(at (10), rect (0, 0, 10, 10, 10))};
s = o ('loft', 'c', waist, true);
assert (vol (s), 2 * frustum (10, 6, 5), 1e-6);
assert (cutbox (s, 2.5), [1 1 9 9], 1e-7);
smooth = o ('loft', 'c', waist, false);
assert (cutbox (smooth, 5), [2 2 8 8], 1e-6);
assert (vol (smooth) < vol (s) - 10);
% An outline beside its frame's plane (a 10 x 10 square at z 0 under a
% frame at z 10) is refused, not lofted where it lies.
expect_error (@() o ('loft', 'f', {waist{1}, region(at (10), rect (0, 0, 10, 10, 0))}, true), ...
              'f: region 2 does not lie in its frame''s plane.');
expect_error (@() o ('loft', 'f', {ends{1}, region(at (10), rect (0, 0, 10, 10, 10), ...
                                               hole (3, 3, 7, 7, 9))}, true), ...
              'f: region 2 does not lie in its frame''s plane.');
% Coordinates Open CASCADE takes for infinite (refused as the path is
% read); a region of no area.
expect_error (@() o ('loft', 'f', {waist{1}, region(at (1e300), rect (0, 0, 10, 10, 1e300))}, ...
                     true), 'f: path coordinates must stay within 1e+99.');
flat = region (at (10), polypath ([0 0 10; 10 0 10; 5 0 10]));
expect_error (@() o ('loft', 'f', {waist{1}, flat}, true), 'f: region 2 encloses no area.');
% Fewer than two regions; a later region with fewer holes than the first.
lofterr = 'f: Open CASCADE could not compute the loft.';
expect_error (@() o ('loft', 'f', ends(1), true), lofterr);
expect_error (@() o ('loft', 'f', {}, true), lofterr);
expect_error (@() o ('loft', 'f', {ends{1}, region(at (10), rect (0, 0, 10, 10, 10))}, true), ...
              lofterr);

% sweep along an L with right corners: area times the centre line's length.
tube = region (xy, rect (-2, -2, 2, 2, 0), hole (-1, -1, 1, 1, 0));
ell = struct ('vertices', [0 0 0; 0 0 20; 20 0 20], 'midpoints', NaN (2, 3), ...
              'splines', {cell(1, 2)}, 'closed', false);
s = o ('sweep', 'c', tube, ell);
assert (vol (s), 12 * 40, 1e-6);
assert (bbox (s), [-2 -2 0 20 2 22], 1e-6);

% Along straight segments the profile turns with the spine from segment to
% segment and meets the next segment in the plane that halves their corner.
% A zigzag of 402 segments 30 degrees off the profile's normal has level
% corner planes: 402 slabs of the region's area, 2 high, the last one cut
% by the turned profile's plane instead, which adds cos 30 times the
% region's first moment about x = 0. On a coil of 24 segments the pipe
% gave the same volumes for polygons (and for the D, 1e-4 too much).
k = (0:402)';
zigzag = polypath ([2 * tand(30) * mod(k, 2), 0 * k, 2 * k], false);
a = (0:24)' * pi / 6;
coil = polypath ([3 * cos(a) - 3, 3 * sin(a), 2 * a / pi], false);
% The D: the chord x = 0.2 from y = -0.4 to 0.4 closed by the arc through
% (0.8, 0), less the circle's segment left of the chord.
cx = 0.44 / 1.2; r = hypot (0.2 - cx, 0.4); al = acos ((cx - 0.2) / r);
segarea = r^2 * (al - sin (al) * cos (al));
segx = cx - 4 * r * sin (al)^3 / (3 * (2 * al - sin (2 * al)));
D = struct ('vertices', [0.2 -0.4 0; 0.2 0.4 0], 'midpoints', [NaN NaN NaN; 0.8 0 0], ...
            'splines', {cell(1, 2)}, 'closed', true);
% region, area, first moment about x = 0, volume along the coil
for c = {{region(xy, rect (-0.5, -0.5, 0.5, 0.5, 0), hole (-0.25, -0.25, 0.25, 0.25, 0)), ...
          0.75, 0, 6}, ...
         {region(xy, rect (0.2, -0.3, 1, 0.5, 0), hole (0.4, -0.1, 0.7, 0.2, 0)), ...
          0.55, 0.3345, 4.564070927}, ...
         {region(xy, rect (-0.9, 0.1, -0.2, 0.6, 0)), 0.35, -0.1925, 2.78399444}, ...
         {region(xy, D), pi * r^2 - segarea, pi * r^2 * cx - segarea * segx, 3.567365768}}
  [reg, area, moment, coiled] = c{1}{:};
  s = o ('sweep', 'c', reg, zigzag);
  assert (o ('valid', 'c', s));
  assert (o ('count', 'c', s, 'solid'), 1);
  assert (vol (s), 804 * area + cosd (30) * moment, 1e-9);
  s = o ('sweep', 'c', reg, coil);
  assert (o ('valid', 'c', s));
  assert (vol (s), coiled, 1e-8);
end
assert (bbox (o ('sweep', 'c', region (xy, rect (0.2, -0.3, 1, 0.5, 0)), zigzag)), ...
        [0.1 -0.3 0 2.1547005 0.5 804.866025], 1e-6);

% A spine that turns right back has no pipe.
back = struct ('vertices', [0 0 0; 0 0 20; 0 0 10], 'midpoints', NaN (2, 3), ...
               'splines', {cell(1, 2)}, 'closed', false);
expect_error (@() o ('sweep', 'f', tube, back), 'f: the spine must not turn back on itself.');

% helix about the region's y axis: a square about x = 10 rises 2 per turn;
% its volume is turns * 2 pi * 10 * area whatever the pitch.
square = rect (9.5, -0.5, 10.5, 0.5, 0);
s = o ('helix', 'c', region (xy, square), 2, 3, 10);
assert (vol (s), 60 * pi, 1e-3);
b = bbox (s);
assert (b([2 5]), [-0.5 6.5], 1e-3);
s = o ('helix', 'c', region (xy, square, hole (9.75, -0.25, 10.25, 0.25, 0)), 2, 3, 10);
assert (vol (s), 45 * pi, 1e-3);
% Counter-clockwise seen from the tip of y: a quarter turn goes to -z.
b = bbox (o ('helix', 'c', region (xy, square), 2, 0.25, 10));
assert (b([3 6]), [-10.5 0], 1e-3);

% Holes inside the outline become voids of the outline's solid; a hole
% across the outline is cut from it. Each volume is turns * 2 pi times the
% first moment of the region about the axis.
inner = hole (9.75, -0.25, 10.25, 0.25, 0);
for c = {{{inner}, 60, 60 * 2 * pi * 7.5}, ...
         {{hole(9.6, -0.4, 9.9, -0.1, 0), hole(10.1, 0.1, 10.4, 0.4, 0)}, 20, 20 * 2 * pi * 8.2}, ...
         {{hole(10.25, -0.25, 10.75, 0.25, 0)}, 3, 3 * 2 * pi * 8.703125}}
  [holes, t, v] = c{1}{:};
  s = o ('helix', 'c', region (xy, square, holes{:}), 2, t, 10);
  assert (o ('valid', 'c', s));
  assert (o ('count', 'c', s, 'solid'), 1);
  assert (vol (s), v, 1e-5 * v);
end

% Many turns: the volume and the radius hold (a helix in one edge came out
% inside out at 38 turns and lost half its volume at 60).
for t = [38 60 200]
  s = o ('helix', 'c', region (xy, square), 2, t, 10);
  assert (vol (s), t * 20 * pi, 1e-5 * t * 20 * pi);
  assert (bbox (s), [-10.5 -0.5 -10.5 10.5 2*t+0.5 10.5], 1e-3);
end
% A V thread of 60 turns fused onto a core longer than itself: the core
% plus the screw of the triangle's tip outside radius 10 (area 0.5625,
% centroid at 31/3).
core = o ('revolve', 'c', region (xy, rect (0, -5, 10, 125, 0)), 360);
thread = o ('helix', 'c', region (xy, polypath ([9.4 -0.9; 11 0; 9.4 0.9])), 2, 60, 10);
r = o ('fuse', 'c', core, thread);
assert (vol (r{1}), 13000 * pi + 60 * 2 * pi * 0.5625 * 31 / 3, 1e-5 * 13000 * pi);
% A section along the axis of the 60-turn coil meets each turn twice.
assert (numel (o ('section', 'c', o ('helix', 'c', region (xy, square), 2, 60, 10), xy)), 121);

% Zero turns: a helix without length, nothing to sweep along.
expect_error (@() o ('helix', 'f', region (xy, square), 2, 0, 10), ...
              'f: Open CASCADE could not compute the sweep.');
% Turns that overlap or touch, a profile on the axis, no radius: solids
% that cut themselves. Below one turn nothing overlaps, and a profile on
% the far side of the axis is another screw.
overlap = 'f: the turns of the helix would overlap: the pitch must exceed the profile''s extent along the axis.';
onaxis = 'f: the profile of a helix must not reach its axis.';
noradius = 'f: the radius of a helix must be above zero.';
across = rect (-0.5, -0.5, 0.5, 0.5, 0);
touching = rect (0, -0.5, 1, 0.5, 0);
for c = {{square, 0, 3, 10, overlap}, {square, 1e-300, 3, 10, overlap}, ...
         {square, 1, 3, 10, overlap}, {square, -0.5, 3, 10, overlap}, ...
         {square, 0.5, 1, 10, overlap}, {square, 1.000001, 3, 10, overlap}, ...
         {square, 1.00001, 2, 10, overlap}, {square, -1.000001, 3, 10, overlap}, ...
         {across, 2, 3, 10, onaxis}, ...
         {touching, 2, 0.5, 10, onaxis}, {square, 2, 3, 0, noradius}, ...
         {square, 2, 3, -10, noradius}}
  expect_error (@() o ('helix', 'f', region (xy, c{1}{1}), c{1}{2:4}), c{1}{5});
end
% Turns beyond a minute's work are refused before anything is built, the
% more so with a hole to sweep as well.
long = 'f: a helix of %.9g turns of this region would take more than about a minute to build; choose at most %d turns.';
for c = {{1e6, {}, 2666}, {2667, {}, 2666}, {-2666.5, {}, 2666}, ...
         {1500, {hole(9.75, -0.25, 10.25, 0.25, 0)}, 1333}}
  [t, holes, most] = c{1}{:};
  expect_error (@() o ('helix', 'f', region (xy, square, holes{:}), 2, t, 10), ...
                sprintf (long, t, most));
end
assert (vol (o ('helix', 'c', region (xy, square), 0, 0.5, 10)), 10 * pi, 1e-3);
% Just clear of the next turn; left-handed, more than a turn.
assert (vol (o ('helix', 'c', region (xy, square), 1.0001, 2, 10)), 40 * pi, 1e-3);
s = o ('helix', 'c', region (xy, square), -2, 3, 10);
assert (vol (s), 60 * pi, 1e-3);
assert (bbox (s)([2 5]), [-6.5 0.5], 1e-3);
assert (vol (o ('helix', 'c', region (xy, rect (-10.5, -0.5, -9.5, 0.5, 0)), 2, 3, 10)), ...
        60 * pi, 1e-3);

% Sizes that are no numbers.
for bad = {NaN, Inf, -Inf}
  x = bad{1};
  expect_error (@() o ('extrude', 'f', sq, x, 0, 0, 0), 'f: the heights must be finite.');
  expect_error (@() o ('extrude', 'f', sq, 10, x, 10, 0), 'f: the heights must be finite.');
  expect_error (@() o ('revolve', 'f', ring, x), 'f: the angle must be finite.');
  helixerr = 'f: the pitch, turns and radius must be finite.';
  expect_error (@() o ('helix', 'f', region (xy, square), x, 3, 10), helixerr);
  expect_error (@() o ('helix', 'f', region (xy, square), 2, x, 10), helixerr);
  expect_error (@() o ('helix', 'f', region (xy, square), 2, 3, x), helixerr);
end

% Every operand is read: a missing last one is the entry's too-few error.
for c = {{'extrude', sq, 10, 0, 0}, {'revolve', ring}, {'loft', ends}, {'sweep', tube}, ...
         {'helix', region(xy, square), 2, 3}}
  expect_error (@() o (c{1}{1}, 'f', c{1}{2:end}), ...
                sprintf ("__occt__: too few arguments for '%s'.", c{1}{1}));
end
