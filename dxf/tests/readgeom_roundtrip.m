% readgeom on files that write made: a polyline in its own frame, a path and
% a region with a hole, each back as one object in its frame.
[d, cleanup] = scratchdir ();
f = fullfile (d, 'round.dxf');
u = geom.UCS ([0 0 1], [0 0 5], [1 0 5]);
turned = geom.UCS ([0 0 1], [50 0 0], [50 1 0]);
poly = geom.Polyline ([0 0 0; 10 0 0.5; 10 10 0], 'UCS', turned);
path = geom.Path ([0 0; 10 0; 10 10; 0 10], 'Midpoints', [NaN NaN NaN; 15 5 0; NaN NaN NaN], ...
                  'UCS', u);
outline = geom.Path ([0 0; 20 0; 20 20; 0 20], 'Closed', true);
hole = geom.Path ([5 5; 10 5; 10 10; 5 10], 'Closed', true);
region = geom.Region (outline, {hole});
__dxf__ ('write', f, {poly, path, region}, {}, 'geom.write');

[o, l, t, s, c] = __dxf__ ('readgeom', f, 'geom.read');
assert (t, {'LWPOLYLINE', 'GROUP', 'GROUP'});
assert (l, {'0', '0', '0'});
assert (s, cell (1, 0));
assert (o{1}.Vertices, poly.Vertices, 1e-12);
assert (o{1}.UCS.Origin, [50 0 0], 1e-12);
assert (o{1}.UCS.XAxis, [0 1 0], 1e-12);
p = o{2};
assert (class (p), 'geom.Path');
assert (p.UCS.Origin, [0 0 5], 1e-12);
assert (sortrows (p.Vertices), sortrows (path.Vertices), 1e-9);
arcs = p.Midpoints(! isnan (p.Midpoints(:, 1)), :);
assert (rows (arcs), 1);
r = o{3};
assert (class (r), 'geom.Region');
assert (numel (r.Holes), 1);
assert (sortrows (r.Outline.Vertices(:, 1:2)), sortrows (outline.Vertices(:, 1:2)), 1e-9);
assert (sortrows (r.Holes{1}.Vertices(:, 1:2)), sortrows (hole.Vertices(:, 1:2)), 1e-9);

% R12 holds polylines only, as POLYLINE with VERTEX records: the frame
% still comes back.
__dxf__ ('write', f, {poly}, {'Version', 'R12'}, 'geom.write');
[o, l, t] = __dxf__ ('readgeom', f, 'geom.read');
assert (t, {'POLYLINE'});
assert (o{1}.Vertices, poly.Vertices, 1e-12);
assert (o{1}.UCS.Origin, [50 0 0], 1e-12);
assert (o{1}.UCS.XAxis, [0 1 0], 1e-12);
disp ('done');
