% "fuse", "cut", "common" and "compound": results and lineage over the input
% solids of all arguments in order.
o = @(varargin) __occt__ (varargin{:});
count = @(s, kind) __occt__ ('count', 'c', s, kind);
bbox = @(s) __occt__ ('bbox', 'c', s);
b = o ('box', 'c', 1, 1, 1);
at = @(p) o ('translate', 'c', b, p);
nothing = {zeros(0, 0, 'uint8'), zeros(0, 0)};

% fuse: boxes apart stay untouched; groups come in the order of their root.
assert (o ('fuse', 'c'), nothing);
r = o ('fuse', 'c', b);
assert (r{2}, 1);
assert (bbox (r{1}), [0 0 0 1 1 1]);
r = o ('fuse', 'c', b, at ([3 0 0]), at ([6 0 0]));
assert (r{2}, [1; 2; 3]);
assert (count (r{1}, 'solid'), 3);
assert (count (r{1}, 'face'), 18);
r = o ('fuse', 'c', b, at ([0.5 0.5 0.5]));
assert (r{2}, [1 2]);
assert (count (r{1}, 'solid'), 1);
% Boxes that only touch are one group and one solid; simplified, the two
% boxes side by side are one 2x1x1 block of six faces.
r = o ('fuse', 'c', b, at ([1 0 0]));
assert (r{2}, [1 2]);
assert ([count(r{1}, 'solid') count(r{1}, 'face')], [1 6]);
% A gap within 1e-9 of the scale still groups; a wider one does not.
r = o ('fuse', 'c', b, at ([1+1e-10 0 0]));
assert ([count(r{1}, 'solid') r{2}], [1 1 2]);
r = o ('fuse', 'c', b, at ([1+1e-8 0 0]));
assert (r{2}, [1; 2]);
assert (count (r{1}, 'solid'), 2);
% P at the origin, Q apart, R overlapping P: Q comes first.
P = b; Q = at ([10 0 0]); R = at ([0.5 0.5 0.5]);
r = o ('fuse', 'c', P, Q, R);
assert (r{2}, [2 0; 1 3]);
% The first solid is Q: only it meets a probe over Q's far half.
probe = o ('translate', 'c', o ('box', 'c', 3, 3, 3), [10.5 -1 -1]);
q = o ('common', 'c', r{1}, probe);
assert (q{2}, [1 3]);
assert (bbox (q{1}), [10.5 0 0 11 1 1], 1e-9);
% A compound argument brings each of its solids.
pair = o ('compound', 'c', P, Q);
r = o ('fuse', 'c', R, pair{1});
assert (r{2}, [1 2; 3 0]);

% cut: each solid of the target separately, tools numbered after it.
two = o ('compound', 'c', b, at ([5 0 0]));
assert (two{2}, [1; 2]);
tool = at ([0.5 0.5 0.5]);
r = o ('cut', 'c', two{1}, tool);
assert (r{2}, [1 3; 2 0]);
assert (count (r{1}, 'solid'), 2);
assert (bbox (r{1}), [0 0 0 6 1 1], 1e-9);
% No tools: the target's solids, each its own.
r = o ('cut', 'c', two{1});
assert (r{2}, [1; 2]);
% A tool wholly inside leaves a cavity and counts for the solid it hollows.
r = o ('cut', 'c', o ('box', 'c', 4, 4, 4), at ([1.5 1.5 1.5]));
assert (r{2}, [1 2]);
assert (count (r{1}, 'face'), 12);
expect_error (@() o ('cut', 'c'), "__occt__: too few arguments for 'cut'.");

% common: a running intersection.
r = o ('common', 'c', b);
assert (r{2}, 1);
r = o ('common', 'c', b, R);
assert (r{2}, [1 2]);
assert (bbox (r{1}), [0.5 0.5 0.5 1 1 1], 1e-9);
% Disjoint: the result is empty and later arguments are never read.
r = o ('common', 'c', b, Q, uint8 ([1 2 3]));
assert (r, nothing);
expect_error (@() o ('common', 'c', b, R, uint8 ([1 2 3])), ...
              'c: shape data is not an Open CASCADE shape.');
% An operand of two solids is fused first; the lineage offsets its numbers.
long = o ('box', 'c', 3, 1, 1);
parts = o ('compound', 'c', at ([0.5 0 0]), at ([2 0 0]));
r = o ('common', 'c', long, parts{1});
assert (r{2}, [1 2; 1 3]);
cap = o ('translate', 'c', o ('box', 'c', 2.2, 3, 3), [-1 -1 -1]);
r = o ('common', 'c', long, parts{1}, cap);
assert (r{2}, [1 2 4]);
assert (bbox (r{1}), [0.5 0 0 1.2 1 1], 1e-9);
expect_error (@() o ('common', 'c'), "__occt__: too few arguments for 'common'.");

% compound: one level of nesting removed; empty arguments left out.
assert (o ('compound', 'c'), nothing);
r = o ('compound', 'c', pair{1}, R);
assert (r{2}, [1; 2; 3]);
assert (count (r{1}, 'solid'), 3);
r = o ('compound', 'c', [], b, zeros (0, 0, 'uint8'));
assert (r{2}, 1);
assert (bbox (r{1}), [0 0 0 1 1 1]);

% Shape data is checked argument by argument.
expect_error (@() o ('fuse', 'c', b, uint8 (1:30)), 'c: shape data is not an Open CASCADE shape.');
expect_error (@() o ('compound', 'c', b, 1), 'c: shape data must be uint8.');
