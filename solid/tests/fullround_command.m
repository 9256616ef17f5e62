% "fullround": the top of a rib replaced by a half cylinder. Face numbers
% are those of the fused plate and ribs (checked in sweeps_test): with one
% rib 8 is its side x = 15, 9 its side x = 25, 10 its top, 5 the plate's
% bottom; with two ribs 9, 11, 10 and 12, 14, 13 the sides and tops, 7
% the plate's top between them.
o = @(varargin) __occt__ (varargin{:});
vol = @(s) o ('volume', 'c', s, 1e-9);
plate = o ('box', 'c', 40, 20, 2);
rib = @(x, h) o ('translate', 'c', o ('box', 'c', 10, 20, h), [x 0 2]);
part = o ('fuse', 'c', plate, rib (15, 8)){1};

% Radius 5: straight sides up to 3 above the plate, then a half cylinder
% that touches the old top along its middle line.
r = o ('fullround', 'c', part, [8 10 9]);
assert (r{2}, 1);
assert (o ('bbox', 'c', r{1}), [0 0 0 40 20 10], 1e-9);
assert (vol (r{1}), 1600 + 20 * (10 * 3 + pi * 25 / 2), 1e-6);
assert (o ('valid', 'c', r{1}));
% Across the rib: the section's outline has one arc, of radius 5 about
% (20, 5), from one side to the other.
s = o ('section', 'c', r{1}, [0 10 0; 1 0 0; 0 0 1; 0 -1 0]);
arcs = cellfun (@(q) strcmp (q.type, 'arc'), s{1}.outline);
assert (nnz (arcs), 1);
p = s{1}.outline{arcs}.points;
assert (sortrows (p([1 3],:)), [15 5 0; 25 5 0], 1e-9);
assert (p(2,:), [20 10 0], 1e-9);

% Two ribs, two rows, one cut.
two = o ('fuse', 'c', plate, rib (5, 8), rib (25, 8)){1};
r = o ('fullround', 'c', two, [9 11 10; 12 14 13]);
assert (r{2}, 1);
assert (vol (r{1}), 1600 + 40 * (10 * 3 + pi * 25 / 2), 1e-6);
assert (o ('count', 'c', r{1}, 'solid'), 1);

% A rib 4 high: the sides would be touched 1 below the plate's top.
low = o ('fuse', 'c', plate, rib (15, 4)){1};
expect_error (@() o ('fullround', 'f', low, [8 10 9]), ...
              'f: the round in row 1 of F reaches past its faces.');
% The failing row is named, and nothing is cut.
low2 = o ('fuse', 'c', plate, rib (5, 8), rib (25, 4)){1};
expect_error (@() o ('fullround', 'f', low2, [9 11 10; 12 14 13]), ...
              'f: the round in row 2 of F reaches past its faces.');
% Faces 1 and 2 parallel: no axis.
expect_error (@() o ('fullround', 'f', part, [8 9 10]), ...
              ['f: Open CASCADE failed: gp_Dir::Cross() - result vector has zero norm ' ...
               '(Standard_ConstructionError).']);
% A round tangent to a side, the top and the plate's bottom exists, but
% the bottom is parallel to the top: no corner between them. Side, top and
% the plate's top (parallel and facing the same way): no round at all.
for row = {[8 10 5], [8 10 3], [9 10 7]}
  expect_error (@() o ('fullround', 'f', part, row{1}), ...
                'f: no round is tangent to all three faces in row 1 of F.');
end
% Between the two ribs (sides 10 and 12, the plate's top 7 between them)
% the planes meet a circle of radius -5: a groove, which has no round.
expect_error (@() o ('fullround', 'f', two, [10 7 12]), ...
              'f: no round is tangent to all three faces in row 1 of F.');
expect_error (@() o ('fullround', 'f', two, [9 11 10; 12 14 5]), ...
              'f: no round is tangent to all three faces in row 2 of F.');
% A face named twice; a face that is not planar, such as the round just
% made (face 9 of r), or a cylinder's side.
for row = {[10 10 10], [8 8 9], [8 10 8]}
  expect_error (@() o ('fullround', 'f', part, row{1}), ...
                'f: row 1 of F must name three different faces.');
end
r = o ('fullround', 'c', part, [8 10 9]);
expect_error (@() o ('fullround', 'f', r{1}, [8 10 9]), 'f: the faces in row 1 of F must be planar.');
expect_error (@() o ('fullround', 'f', r{1}, [8 9 10]), 'f: the faces in row 1 of F must be planar.');
expect_error (@() o ('fullround', 'f', o ('cylinder', 'c', 5, 10), [1 2 3]), ...
              'f: the faces in row 1 of F must be planar.');
expect_error (@() o ('fullround', 'f', part, [8 10 11]), 'f: there is no face number 11.');
expect_error (@() o ('fullround', 'f', part, [8 10 9; 0 10 9]), 'f: there is no face number 0.');
expect_error (@() o ('fullround', 'f', part, [8 10]), 'f: F needs three face numbers in each row.');
expect_error (@() o ('fullround', 'f', part), "__occt__: too few arguments for 'fullround'.");
