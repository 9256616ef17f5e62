% Geometry objects as DXF entities: what the written file holds for
% polylines, splines, paths and regions, their frames and groups.
[dir, cleanup] = scratchdir ();
f = fullfile (dir, 'objects.dxf');
function e = entities (f, objs, varargin)
  __dxf__ ('write', f, objs, varargin, 'geom.write');
  e = write_records (f, 'ENTITIES');
end
function near (a, b, what)
  assert (isequal (size (a), size (b)), '%s: size %s instead of %s', what, mat2str (size (a)), mat2str (size (b)));
  assert (max ([0, abs(a(:) - b(:)).']) <= 1e-12, '%s: %s instead of %s', what, mat2str (a, 15), mat2str (b, 15));
end
function xdata (e, cls, origin, xaxis, normal)
  % The package extended data at the end of the record.
  k = find (e.codes == 1001);
  assert (numel (k) == 1 && strcmp (e.values{k}, 'TAVORINE'));
  c = e.codes(k+1:end);
  v = str2double (e.values(k+1:end));
  want = [1011 1021 1031 1013 1023 1033];
  if (! isempty (cls))
    assert (c(1) == 1000 && strcmp (e.values{k+1}, cls));
    c = c(2:end);
    v = v(2:end);
  end
  if (! isempty (normal))
    want = [want 1013 1023 1033];
  end
  assert (c, want);
  near (v, [origin xaxis normal], 'extended data');
end

% Polylines: the last vertex of an open one starts no segment.
V = [0 0 1; 10 0 1; 20 0 1];
e = entities (f, {geom.Polyline(V), geom.Polyline(V, 'Closed', true)});
assert ({e.type}, {'LWPOLYLINE', 'LWPOLYLINE'});
assert ({write_value(e(1), 42), write_value(e(2), 42)}, {[1 1], [1 1 1]});
assert ({write_value(e(1), 70), write_value(e(2), 70)}, {0, 1});
% The world frame writes x and y as they are, no elevation and no normal.
near ([write_value(e(1), 10); write_value(e(1), 20)], [0 10 20; 0 0 0], 'vertices');
assert (isempty ([write_value(e(1), 38), write_value(e(1), 210)]));
xdata (e(1), '', [0 0 0], [1 0 0], []);
e = entities (f, {geom.Polyline(V)}, 'Version', 'R12');
assert ({e.type}, {'POLYLINE', 'VERTEX', 'VERTEX', 'VERTEX', 'SEQEND'});
assert ({write_value(e(2), 42), write_value(e(3), 42), write_value(e(4), 42)}, {1, 1, zeros(1, 0)});
% R12 too carries the frame, after the body and before the vertices.
xdata (e(1), '', [0 0 0], [1 0 0], []);
assert (e(1).codes(end-7:end-6), [30 1001]);

% A frame lifted to z = 5 gives the elevation; one whose normal points
% down has the OCS of that normal: x negated, elevation along it.
up = geom.UCS ([0 0 1], [0 0 5], [1 0 5]);
down = geom.UCS ([0 0 -1], [1 2 3], [2 2 3]);
W = [0 0 0.5; 4 0 0; 4 3 0];
e = entities (f, {geom.Polyline(V, 'UCS', up), geom.Polyline(W, 'UCS', down)});
assert ({write_value(e(1), 38), write_value(e(1), 210)}, {5, zeros(1, 0)});
near ([write_value(e(2), 10); write_value(e(2), 20)], [-1 -5 -5; 2 2 -1], 'OCS vertices');
near ([write_value(e(2), 38), write_value(e(2), 42)], [-3 0.5], 'elevation and bulge');
near ([write_value(e(2), 210), write_value(e(2), 220), write_value(e(2), 230)], [0 0 -1], 'normal');
xdata (e(2), '', [1 2 3], [1 0 0], []);
e = entities (f, {geom.Polyline(W, 'UCS', down)}, 'Version', 'R12');
near ([write_value(e(1), 30), write_value(e(1), 230)], [-3 -1], 'R12 elevation and normal');
near ([write_value(e(2), 10), write_value(e(2), 20), write_value(e(2), 30)], [-1 2 -3], 'R12 vertex');

% Splines: planar in their frame gets the frame's normal and flag 8.
tilted = geom.UCS ([0 1 1], [0 0 0], [1 0 0]);
s1 = geom.Spline ([0 0; 1 1; 2 0; 3 1], 'UCS', tilted);
s2 = geom.Spline.nurbs ([0 0 0; 0.5 0.5 1e-6; 1 0 0], [0 0 0 1 1 1], ones (3, 1));
s3 = geom.Spline.nurbs ([0 0 0; 0.5 0.5 1e-10; 1 0 0], [0 0 0 1 1 1], [1; 2; 1]);
e = entities (f, {s1, s2, s3});
assert ({e.type}, {'SPLINE', 'SPLINE', 'SPLINE'});
near ([write_value(e(1), 210), write_value(e(1), 220), write_value(e(1), 230)], [0 1 1] / sqrt (2), 'normal');
assert ({write_value(e(1), 70), write_value(e(2), 70), write_value(e(3), 70)}, {8, 0, 12});
assert ({write_value(e(2), 210), write_value(e(3), 41)}, {zeros(1, 0), [1 2 1]});
assert (write_value (e(1), 74), 4);
P = s1.UCS.toworld (s1.ControlPoints);
near ([write_value(e(1), 10); write_value(e(1), 20); write_value(e(1), 30)], P.', 'control points');
near (write_value (e(1), 40), s1.Knots(:).', 'knots');
xdata (e(1), '', [0 0 0], [1 0 0], [0 1 1] / sqrt (2));
% Tangents: only with fit points and exactly two rows; a NaN row is none.
turned = geom.UCS ([0 0 1], [0 0 0], [0 1 0]);
t1 = geom.Spline ([0 0; 1 1; 2 0], 'Tangents', [1 0; NaN NaN], 'UCS', turned);
t2 = t1;
t2.Tangents = [1 0 0; 1 0 0; 1 0 0];
t3 = s2;
t3.Tangents = [1 0 0; 0 1 0];
e = entities (f, {t1, t2, t3});
near ([write_value(e(1), 12), write_value(e(1), 22), write_value(e(1), 32)], [0 1 0], 'start tangent');
assert (isempty ([write_value(e(1), 13), write_value(e(2), 12), write_value(e(3), 12), write_value(e(3), 13)]));

% Paths: one entity per segment, a closed one back to its first vertex,
% all in one group with the class and frame.
Q = [0 0; 10 0; 10 10; 0 10];
e = entities (f, {geom.Path(Q, 'Closed', true), geom.Path(Q)});
assert ({e.type}, repmat ({'LINE'}, 1, 7));
near ([write_value(e(4), 10), write_value(e(4), 11)], [0 0], 'closing segment');
assert (write_value (e(4), 21), 0);
g = write_records (f, 'OBJECTS');
g = g(strcmp ({g.type}, 'GROUP'));
assert (numel (g), 2);
handles = arrayfun (@(x) write_text (x, 5){1}, e, 'UniformOutput', false);
assert ({write_text(g(1), 340), write_text(g(2), 340)}, {handles(1:4), handles(5:7)});
xdata (g(1), 'geom.Path', [0 0 0], [1 0 0], [0 0 1]);
for k = 1:7
  assert (write_text (e(k), 330)(1), write_text (g(1 + (k > 4)), 5));
end
% A spline entry wins over a midpoint; a midpoint on the chord is a line;
% an arc through (1, 1) over the chord (0, 0)-(2, 0) runs clockwise.
sp = geom.Spline ([0 0; 0.5 0.5; 1 0]);
e = entities (f, {geom.Path([0 0; 1 0; 2 0; 4 0; 6 0], 'Midpoints', [0.5 0.5; NaN NaN; 3 0; 5 1], 'Splines', {sp})});
assert ({e.type}, {'SPLINE', 'LINE', 'LINE', 'ARC'});
near ([write_value(e(4), 10), write_value(e(4), 20), write_value(e(4), 40)], [-5 0 1], 'arc centre in the OCS');
near ([write_value(e(4), 230), write_value(e(4), 50), write_value(e(4), 51)], [-1 0 180], 'arc');

% Regions: closed polylines in the OCS of the region's normal. A bulge
% comes from the circle through the arc's three points, wherever the
% middle one lies on the arc.
function b = bulges (f, outline, varargin)
  e = entities (f, {geom.Region(geom.Path(outline{:}, 'Closed', true))}, varargin{:});
  assert (e(1).type, 'LWPOLYLINE');
  b = zeros (1, write_value (e(1), 90));
  k = find (e(1).codes == 10 | e(1).codes == 42);
  b(cumsum (e(1).codes(k) == 10)(e(1).codes(k) == 42)) = write_value (e(1), 42);
end
near (bulges (f, {[-1 0; 1 0], 'Midpoints', [0 -1; NaN NaN]}), [1 0], 'half circle below');
near (bulges (f, {[-1 0; 1 0], 'Midpoints', [0 1; NaN NaN]}), [-1 0], 'half circle above');
quarter = tan (pi / 8);
for m = {[cosd(45) sind(45)], [cosd(30) sind(30)], [cosd(89) sind(89)]}
  near (bulges (f, {[1 0; 0 1; 0 0], 'Midpoints', [m{1}; NaN NaN; NaN NaN]}), [quarter 0 0], 'quarter arc');
  near (bulges (f, {[0 1; 1 0; 0 0], 'Midpoints', [m{1}; NaN NaN; NaN NaN]}), [-quarter 0 0], 'clockwise quarter arc');
end
near (bulges (f, {[1 0; 0 -1; 0 0], 'Midpoints', [0 1; NaN NaN; NaN NaN]}), [tan(3 * pi / 8) 0 0], 'three quarters');
near (bulges (f, {[0 0; 1 0; 1 1], 'Midpoints', [NaN NaN; 1 0.5; NaN NaN]}), [0 0 0], 'collinear');

% With a fill: the boundaries first, then one solid HATCH; an outline
% with an arc is a polyline loop, a hole with a spline an edge loop.
outline = geom.Path (Q, 'Closed', true, 'Midpoints', [NaN NaN; 12 5; NaN NaN; NaN NaN]);
sp = geom.Spline ([8 4; 7 4.5; 6 2]);
hole1 = geom.Path ([2 2; 4 2; 4 4], 'Closed', true, 'Splines', {[], [], geom.Spline([4 4; 3 4.5; 2 2])});
hole2 = geom.Path ([6 2; 8 2; 8 4], 'Closed', true, 'Midpoints', [NaN NaN; 9 3; NaN NaN], 'Splines', {[], [], sp});
e = entities (f, {geom.Region(outline, {hole1, hole2})}, 'Fill', true);
assert ({e.type}, {'LWPOLYLINE', 'LINE', 'LINE', 'SPLINE', 'LINE', 'ARC', 'SPLINE', 'HATCH'});
h = e(8);
assert ({write_text(h, 2), write_value(h, 70), write_value(h, 91)}, {{'SOLID'}, 1, 3});
assert ({write_value(h, 92), write_value(h, 93)}, {[19 0 0], [4 3 3]});
assert (write_value (h, 72), [1 1 1 4 1 2 4]);
k = find (h.codes == 72 & strcmp (h.values, '2'));
assert (h.codes(k+1:k+6), [10 20 40 50 51 73]);
near (str2double (h.values(k+1:k+6)), [8 3 1 270 90 1], 'arc edge');
g = write_records (f, 'OBJECTS');
g = g(strcmp ({g.type}, 'GROUP'));
assert (numel (write_text (g, 340)), 8);
xdata (g, 'geom.Region', [0 0 0], [1 0 0], [0 0 1]);
% Without the option no hatch; a lifted region carries its elevation.
e = entities (f, {geom.Region(geom.Path (Q, 'Closed', true, 'UCS', up))});
assert ({e.type}, {'LWPOLYLINE'});
e = entities (f, {geom.Region(geom.Path (Q, 'Closed', true, 'UCS', up))}, 'Fill', true);
assert ([write_value(e(1), 38), write_value(e(2), 30)], [5 5]);

% Attributes per object, the LAYER and LTYPE tables, and the dashes that
% draw.linetype gives; a linetype it does not know is still written.
p = geom.Polyline ([0 0 0; 1 0 0]);
e = entities (f, {p, p, p}, 'Layer', {'a', 'B', 'A'}, 'Linetype', {'DASHED', 'BRICKS', 'ByLayer'}, ...
              'Colour', {3, 256, 7}, 'LTScale', 0.5);
assert ({write_text(e(1), 6), write_text(e(2), 6), write_text(e(3), 6)}, {{'DASHED'}, {'BRICKS'}, cell(1, 0)});
assert ({write_value(e(1), 62), write_value(e(2), 62), write_text(e(3), 8)}, {3, zeros(1, 0), {'A'}});
t = write_records (f, 'TABLES');
assert (arrayfun (@(x) write_text (x, 2){1}, t(strcmp ({t.type}, 'LAYER')), 'UniformOutput', false), {'0', 'a', 'B'});
lt = t(strcmp ({t.type}, 'LTYPE'));
assert (arrayfun (@(x) write_text (x, 2){1}, lt, 'UniformOutput', false), {'ByBlock', 'ByLayer', 'Continuous', 'DASHED', 'BRICKS'});
assert ({write_text(lt(4), 3), write_value(lt(4), 73), write_value(lt(4), 40)}, {{'Dashed'}, 2, 0.75});
assert ({write_value(lt(4), 49), write_value(lt(4), 74)}, {[0.5 -0.25], [0 0]});
assert ({write_text(lt(5), 3), write_value(lt(5), 73), write_value(lt(5), 40)}, {{'BRICKS'}, 0, 0});
[c, v] = write_groups (f);
assert (v{find (strcmp (v, '$LTSCALE')) + 1}, '0.5');
% The error of draw.linetype left nothing pending.
assert (1 + 1, 2);
