% readgeom: SPLINE and ELLIPSE records to geom.Spline objects, HATCH
% boundaries to geom.Region objects.
[d, cleanup] = scratchdir ();
read = @(f) __dxf__ ('readgeom', f, 'geom.read');
ents = @(varargin) readgeom_dxf (d, 0, 'SECTION', 2, 'ENTITIES', varargin{:}, 0, 'ENDSEC', 0, 'EOF');
% A SPLINE record of these degree, knots, weights, control and fit points.
function g = splinerec (deg, knots, weights, P, F, varargin)
  g = {0, 'SPLINE', 71, deg};
  g = [g, reshape([num2cell(40 * ones(1, numel (knots))); num2cell(knots(:).')], 1, [])];
  g = [g, reshape([num2cell(41 * ones(1, numel (weights))); num2cell(weights(:).')], 1, [])];
  for i = 1:rows (P)
    g = [g, {10, P(i, 1), 20, P(i, 2), 30, P(i, 3)}];
  end
  for i = 1:rows (F)
    g = [g, {11, F(i, 1), 21, F(i, 2), 31, F(i, 3)}];
  end
  g = [g, varargin];
end
P4 = [0 0 0; 1 2 0; 3 2 1; 4 0 0];
clampd = [0 0 0 0 1 1 1 1];

% Control data as given, weights 1 when their number does not match, and
% the refusals of data that make no curve.
[o, l, t, s, c] = read (ents (splinerec (3, clampd, [], P4, []){:}, ...
                              splinerec (3, clampd, [1 2 3], P4, []){:}, ...
                              splinerec (3, clampd(1:7), [], P4, []){:}, ...
                              splinerec (3, zeros (1, 8), [], P4, []){:}, ...
                              splinerec (3, [0 0 0 1 0 1 1 1], [], P4, []){:}, ...
                              splinerec (0, [0 1 2 3], [], P4, []){:}, ...
                              splinerec ('1e300', clampd, [], P4, []){:}, ...
                              splinerec (3, clampd, [], zeros (0, 3), []){:}));
assert (t, {'SPLINE', 'SPLINE'});
for k = 1:2
  assert (class (o{k}), 'geom.Spline');
  assert (o{k}.ControlPoints, P4);
  assert (o{k}.Knots, clampd);
  assert (o{k}.Weights, ones (4, 1));
  assert (o{k}.UCS.isidentity ());
  assert (isempty (o{k}.FitPoints));
end
assert (s, {'invalid SPLINE'});
assert (c, 6);

% A periodic cubic is clamped to its domain [3, 7] and keeps its shape there.
P7 = [0 0 0; 1 2 0; 3 3 1; 5 1 0; 6 -2 2; 8 0 0; 9 3 1];
W7 = [1 2 0.5 1 3 1 0.7];
o = read (ents (splinerec (3, 0:10, [], P7, []){:}, splinerec (3, 0:10, W7, P7, []){:}));
assert (o{1}.Knots, [3 3 3 3 4 5 6 7 7 7 7]);
assert (rows (o{1}.ControlPoints), 7);
tt = (3:0.25:7).';
assert (o{1}.evaluate (tt), geom.Spline.nurbs (P7, 0:10, ones (7, 1)).evaluate (tt), 1e-12);
assert (o{2}.evaluate (tt), geom.Spline.nurbs (P7, 0:10, W7).evaluate (tt), 1e-12);

% Fit points: kept when the package's fit gives the file's control data back,
% else the control data decide; fit points alone are fitted unchecked, with
% their tangents (none for a closed one, none for a zero one); a fit the
% package refuses is swallowed; degree 2 never fits.
F = [0 0 0; 1 2 0; 3 1 0; 4 3 0];
fit = geom.Spline (F);
Q = fit.ControlPoints;
moved = Q; moved(2, 2) += 1e-3;
twice = [F(1:2, :); F(2:4, :)];
[o, l, t, s, c] = read (ents (splinerec (3, fit.Knots, [], Q, F){:}, ...
                              splinerec (3, fit.Knots, [], moved, F){:}, ...
                              splinerec (3, [], [], zeros (0, 3), F, 12, 1, 22, 0, 32, 0){:}, ...
                              splinerec (3, [], [], zeros (0, 3), F, 70, 1, 12, 1, 13, 0, 23, 1){:}, ...
                              splinerec (3, [], [], zeros (0, 3), F, 12, 0, 22, 0, 32, 0){:}, ...
                              splinerec (3, [], [], zeros (0, 3), twice){:}, ...
                              splinerec (3, clampd, [], P4, twice){:}, ...
                              splinerec (2, [0 0 0 1 1 1], [], P4(1:3, :), F){:}));
assert (t, {'SPLINE', 'SPLINE', 'SPLINE', 'SPLINE', 'SPLINE', 'SPLINE', 'SPLINE'});
assert (o{1}.FitPoints, F);
assert (isempty (o{2}.FitPoints));
assert (o{2}.ControlPoints, moved);
assert (o{3}.FitPoints, F);
assert (o{3}.Tangents, [1 0 0; NaN NaN NaN]);
assert (o{3}.ControlPoints, geom.Spline (F, 'Tangents', [1 0 0; NaN NaN NaN]).ControlPoints);
assert (o{4}.Closed);
assert (o{4}.Tangents, NaN (2, 3));
assert (o{5}.Tangents, NaN (2, 3));
assert (o{6}.ControlPoints, P4);
assert (isempty (o{7}.FitPoints));
assert (o{7}.Degree, 2);
assert (s, {'invalid SPLINE'});
assert (c, 1);

% In the package's frame (origin (10, 0, 5), x axis Y, normal Z): control
% points local to it. In an inch file points are scaled, knots are not.
inframe = {1001, 'TAVORINE', 1011, 10, 1021, 0, 1031, 5, 1013, 0, 1023, 1, 1033, 0, ...
           1013, 0, 1023, 0, 1033, 1};
Fw = [10 0 5; 8 1 5; 9 3 5; 7 4 5];  % F in that frame
o = read (ents (splinerec (1, [0 0 1 1], [], [10 1 5; 9 0 5], []){:}, inframe{:}, ...
                splinerec (3, [], [], zeros (0, 3), Fw, 12, 0, 22, 1, 32, 0){:}, inframe{:}));
assert (o{1}.UCS.Origin, [10 0 5]);
assert (o{1}.UCS.XAxis, [0 1 0]);
assert (o{1}.ControlPoints, [1 0 0; 0 1 0], 1e-12);
assert (o{2}.UCS.Origin, [10 0 5]);
assert (o{2}.FitPoints, F, 1e-12);
assert (o{2}.Tangents, [1 0 0; NaN NaN NaN], 1e-12);
inch = {0, 'SECTION', 2, 'HEADER', 9, '$INSUNITS', 70, 1, 0, 'ENDSEC'};
o = read (readgeom_dxf (d, inch{:}, 0, 'SECTION', 2, 'ENTITIES', ...
                        splinerec (3, clampd * 2, [], P4, []){:}, ...
                        0, 'ELLIPSE', 10, 1, 20, 0, 11, 1, 21, 0, 40, 0.5, 0, 'ENDSEC', 0, 'EOF'));
assert (o{1}.ControlPoints, 25.4 * P4, 1e-12);
assert (o{1}.Knots, clampd * 2);
assert (o{2}.evaluate (0), [50.8 0 0], 1e-12);

% Ellipses: a full one on its curve and closed, a quarter from its major
% axis end to its minor one, one seen from below, and the refused.
[o, l, t, s, c] = read (ents (0, 'ELLIPSE', 10, 1, 20, 2, 11, 4, 21, 0, 40, 0.5, ...
                              0, 'ELLIPSE', 10, 1, 20, 2, 11, 4, 21, 0, 40, 0.5, 41, 0, 42, pi / 2, ...
                              0, 'ELLIPSE', 11, 2, 40, 0.5, 41, 0, 42, pi / 2, 210, 0, 220, 0, 230, -1, ...
                              0, 'ELLIPSE', 11, 2, 40, 0, 0, 'ELLIPSE', 40, 0.5));
assert (t, {'ELLIPSE', 'ELLIPSE', 'ELLIPSE'});
assert (o{1}.Knots, [0 0 0 1 1 2 2 3 3 4 4 4]);
assert (o{1}.Closed);
X = o{1}.evaluate ((0:0.1:4).');
assert (((X(:, 1) - 1) / 4) .^ 2 + ((X(:, 2) - 2) / 2) .^ 2, ones (41, 1), 1e-12);
assert (o{2}.Knots, [0 0 0 1 1 1]);
assert (o{2}.evaluate ([0; 1]), [5 2 0; 1 4 0], 1e-12);
assert (o{3}.evaluate ([0; 1]), [2 0 0; 0 -1 0], 1e-12);
assert (s, {'invalid ELLIPSE'});
assert (c, 2);

% Hatches.
hatch = @(varargin) [{0, 'HATCH', 2, 'SOLID', 70, 1, 91}, varargin];
sq = @(x, y, s) {92, 2, 72, 0, 73, 0, 93, 4, 10, x, 20, y, 10, x + s, 20, y, ...
                 10, x + s, 20, y + s, 10, x, 20, y + s, 97, 0};
lines = @(x, y, s, n) [{92, 1, 93, n}, ...
                       {72, 1, 10, x, 20, y, 11, x + s, 21, y}, ...
                       {72, 1, 10, x + s, 20, y + s, 11, x + s, 21, y}, ...  % reversed
                       {72, 1, 10, x + s, 20, y + s, 11, x, 21, y + s}, ...
                       {72, 1, 10, x, 20, y + s, 11, x, 21, y}(1:2 * 5 * (n > 3)), {97, 0}];
circle = @(ccw) {92, 1, 93, 1, 72, 2, 10, 0, 20, 0, 40, 2, 50, 0, 51, 360, 73, ccw, 97, 0};
[o, l, t, s, c] = read (ents (hatch (1, sq (0, 0, 4){:}){:}, ...
                              hatch (1, lines (0, 0, 4, 4){:}){:}, ...
                              hatch (1, lines (0, 0, 4, 3){:}){:}, ...
                              hatch (2, sq (0, 0, 10){:}, sq (2, 2, 2){:}){:}, ...
                              hatch (2, sq (0, 0, 1){:}, sq (5, 0, 1){:}){:}, ...
                              hatch (1, circle (1){:}){:}, hatch (1, circle (0){:}){:}, ...
                              hatch (0){:}));
assert (t, repmat ({'HATCH'}, 1, 7));
assert (cellfun (@class, o, 'UniformOutput', false), repmat ({'geom.Region'}, 1, 7));
assert (o{1}.Outline.Vertices, [0 0 0; 4 0 0; 4 4 0; 0 4 0]);
assert (o{1}.Outline.Closed);
assert (isempty (o{1}.Holes));
assert (o{2}.Outline.Closed);
assert (sortrows (o{2}.Outline.Vertices), [0 0 0; 0 4 0; 4 0 0; 4 4 0]);
assert (numel (o{3}.Holes), 1);
assert (o{3}.Holes{1}.Vertices, [2 2 0; 4 2 0; 4 4 0; 2 4 0]);
assert (o{4}.Outline.Vertices(1, :), [0 0 0]);
assert (o{5}.Outline.Vertices(1, :), [5 0 0]);
assert (o{6}.Outline.Vertices, [2 0 0; -2 0 0], 1e-12);
assert (o{6}.Outline.Midpoints, [0 2 0; 0 -2 0], 1e-12);
assert (o{7}.Outline.Vertices, [2 0 0; -2 0 0], 1e-12);
assert (o{7}.Outline.Midpoints, [0 -2 0; 0 2 0], 1e-12);
assert (s, {'invalid HATCH'});
assert (c, 2);

% Curved edges: a full elliptic arc alone, a quarter circle closed by a
% spline edge and a line, in an elevated plane seen from below (its OCS
% x axis is -X).
ell = {92, 1, 93, 1, 72, 3, 10, 1, 20, 1, 11, 3, 21, 0, 40, 0.5, 50, 0, 51, 360, 73, 1, 97, 0};
mixed = {92, 1, 93, 3, 72, 2, 10, 0, 20, 0, 40, 1, 50, 0, 51, 90, 73, 1, ...
         72, 4, 94, 2, 73, 0, 74, 0, 95, 6, 96, 3, 40, 0, 40, 0, 40, 0, 40, 1, 40, 1, 40, 1, ...
         10, 0, 20, 1, 10, -1, 20, 0, 10, -1, 20, -1, ...
         72, 1, 10, -1, 20, -1, 11, 1, 21, 0, 97, 0};
[o, l, t, s, c] = read (ents (hatch (1, ell{:}){:}, ...
                              0, 'HATCH', 30, 2, 210, 0, 220, 0, 230, -1, 91, 1, mixed{:}));
assert (t, {'HATCH', 'HATCH'});
O = o{1}.Outline;
assert (numel (O.Splines), 1);
X = O.Splines{1}.evaluate ((0:0.25:4).');
assert (((X(:, 1) - 1) / 3) .^ 2 + ((X(:, 2) - 1) / 1.5) .^ 2, ones (17, 1), 1e-12);
O = o{2}.Outline;
assert (O.Closed);
assert (numel (O.Vertices(:, 1)), 3);
W = O.UCS.toworld (O.Vertices);
assert (sortrows (round (W * 1e9) / 1e9), [-1 0 -2; 0 1 -2; 1 -1 -2]);
assert (s, cell (1, 0));
disp ('done');
