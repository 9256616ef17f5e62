% "knurl": how the command reads its arguments and what it returns. The
% knurl's geometry and its refusals are tested in solid/knurling/tests.
o = @(varargin) __occt__ (varargin{:});
volume = @(s) o ('volume', 'c', s, 1e-9);
count = @(s, kind) o ('count', 'c', s, kind);
cyl = o ('cylinder', 'c', 10, 20);   % face 1 is its side
none = zeros (0, 3);

% Raised teeth 0.3 deep, pitch 1, tooth 90: the volume of the unrolled
% plane's integral, so every number went where it belongs.
r = o ('knurl', 'c', cyl, 1, 1, 0.3, 0, true, 90, none);
assert (iscell (r) && size (r, 2) == 2);
assert (r{2}, 1);
assert (o ('valid', 'c', r{1}));
assert (volume (r{1}), 6022.9810555249, 1e-6);
% Grooves of a wider tooth are wider and so cut more away.
r60 = o ('knurl', 'c', cyl, 1, 1, 0.2, 0, false, 60, []);
r120 = o ('knurl', 'c', cyl, 1, 1, 0.2, 0, false, 120, []);
assert (volume (r120{1}) < volume (r60{1}));

% The angles are every element of the array; ends rows may carry more
% columns than three.
small = o ('cylinder', 'c', 5, 6);
a = o ('knurl', 'c', small, 1, 1, 0, [30 -30], false, 90, [0 2 0.5 7]);
b = o ('knurl', 'c', small, 1, 1, 0, [30; -30], false, 90, [0 2 0.5]);
assert (volume (a{1}), volume (b{1}), 1e-9);
assert (count (a{1}, 'face'), count (b{1}, 'face'));

% Two solids with F on the second: the first comes back first, unchanged.
two = o ('compound', 'c', small, o ('translate', 'c', small, [20 0 0]));
r = o ('knurl', 'c', two{1}, 4, 1, 0.3, 0, false, 90, none);
assert (r{2}, [1; 2]);
assert (count (r{1}, 'solid'), 2);
assert (count (r{1}, 'face'), 3 + 95);

% Refusals under the caller's name.
expect_error (@() o ('knurl', 'c', cyl, 1, 1, 0.3, 0, false, 90), ...
              "__occt__: too few arguments for 'knurl'.");
expect_error (@() o ('knurl', 'c', cyl, 1, 1, 0.3, 0, false, 90, [0 1]), ...
              'c: each row of the ends matrix must hold an edge number, a kind and a size.');
expect_error (@() o ('knurl', 'c', cyl, 1, 1, 0.3, [], false, 90, none), ...
              'c: a knurl takes one or two groove sets.');
expect_error (@() o ('knurl', 'c', cyl, 1, 1, 0.3, [0 30 -30], false, 90, none), ...
              'c: a knurl takes one or two groove sets.');
expect_error (@() o ('knurl', 'c', cyl, 9, 1, 0.3, 0, false, 90, none), ...
              'c: there is no face number 9.');
expect_error (@() o ('knurl', 'c', uint8 ([]), 1, 1, 0.3, 0, false, 90, none), ...
              'c: there is no face number 1.');
expect_error (@() o ('knurl', 'c', cyl, 1, 1, 0.3, 0, false, 90, [99 1 0.5]), ...
              'c: there is no edge number 99.');
expect_error (@() o ('knurl', 'c', cyl, 1, 0, 0.3, 0, false, 90, none), ...
              'c: the pitch must be greater than 0.');
% A pitch longer than F is round fits no groove.
expect_error (@() o ('knurl', 'c', cyl, 1, Inf, 0.3, 0, false, 90, none), ...
              'c: the pitch must be finite.');
for c = {1e300, 0; 63, 30}'
  expect_error (@() o ('knurl', 'c', cyl, 1, c{1}, 0.3, c{2}, false, 90, none), ...
                sprintf ('c: a pitch of %.9g fits no groove round F; choose a pitch of at most 62.8318531.', c{1}));
end
expect_error (@() o ('knurl', 'c', cyl, 1, 1, 0.3, 0, false, 0, none), ...
              'c: the tooth angle must lie strictly between 0 and 180 degrees.');
% Tooth angles so near 0 or 180 that the teeth reach the axis, vanish or
% cut grooves of no width: refused in the command's words, before Open
% CASCADE sees them.
toaxis = ' would reach the axis of F; choose a wider tooth angle or a smaller DEPTH.';
for c = {1e-9, 0, ['c: the teeth, 5.714e+10 deep,' toaxis]
         1, 0, ['c: the teeth, 57.14 deep,' toaxis]
         1e-9, 0.3, 'c: a tooth angle of 1e-09 degrees makes grooves too narrow to cut; choose a wider tooth angle or a larger DEPTH.'
         179.9999999, 0, 'c: the teeth, 4.352e-10 deep, are too shallow to cut; choose a narrower tooth angle or a larger DEPTH.'}'
  expect_error (@() o ('knurl', 'c', cyl, 1, 1, c{2}, 0, false, c{1}, none), c{3});
end
expect_error (@() o ('knurl', 'c', cyl, 1, 1, 0.3, -90.5, false, 90, none), ...
              'c: the groove angles must lie between -90 and 90 degrees.');
% Knurls too fine to build in about a minute are refused before any work,
% naming the pitch, or the angle whose one groove winds round F.
expect_error (@() o ('knurl', 'c', cyl, 1, 0.002, 0, 0, false, 90, none), ...
              'c: a pitch of 0.002 makes too many faces to knurl F in about a minute; choose a coarser pitch.');
expect_error (@() o ('knurl', 'c', cyl, 1, 1, 0, 89.99, false, 90, none), ...
              'c: grooves at 89.99 degrees make too many faces to knurl F in about a minute; choose an angle further from 90 degrees.');
disp ('done');
