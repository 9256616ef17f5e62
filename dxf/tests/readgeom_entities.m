% readgeom: single entities to geometry objects, in and out of their frames,
% with unit scale, and the skip summary.
[d, cleanup] = scratchdir ();
read = @(f) __dxf__ ('readgeom', f, 'geom.read');
ents = @(varargin) readgeom_dxf (d, 0, 'SECTION', 2, 'ENTITIES', varargin{:}, 0, 'ENDSEC', 0, 'EOF');
t225 = tan (pi / 8);

% Lines: flat at an elevation, flat at 0, and tilted.
[o, l, t] = read (ents (0, 'LINE', 8, 'a', 10, 0, 20, 0, 30, 5, 11, 10, 21, 0, 31, 5, ...
                        0, 'LINE', 8, 'b', 10, 0, 20, 0, 11, 10, 21, 0, ...
                        0, 'LINE', 10, 0, 20, 0, 30, 0, 11, 10, 21, 0, 31, 1));
assert (t, {'LINE', 'LINE', 'LINE'});
assert (l, {'a', 'b', '0'});
assert (class (o{1}), 'geom.Polyline');
assert (o{1}.Vertices, [0 0 0; 10 0 0]);
assert (o{1}.UCS.Origin, [0 0 5]);
assert (o{1}.UCS.Normal, [0 0 1]);
assert (o{2}.UCS.isidentity ());
assert (class (o{3}), 'geom.Path');
assert (o{3}.Vertices, [0 0 0; 10 0 1]);

% Circles and arcs, also seen from below (normal -Z): mirrored into the
% world XY plane with negated bulges.
[o, l, t] = read (ents (0, 'CIRCLE', 10, 1, 20, 1, 40, 2, ...
                        0, 'ARC', 10, 0, 20, 0, 40, 1, 50, 0, 51, 90, ...
                        0, 'CIRCLE', 10, 1, 20, 0, 40, 2, 210, 0, 220, 0, 230, -1, ...
                        0, 'ARC', 10, 3, 20, 4, 30, 2, 40, 1, 50, 0, 51, 90, 210, 0, 220, 0, 230, -1));
assert (t, {'CIRCLE', 'ARC', 'CIRCLE', 'ARC'});
assert (o{1}.Vertices, [3 1 1; -1 1 1]);
assert (o{1}.Closed);
assert (o{1}.UCS.isidentity ());
assert (o{2}.Vertices, [1 0 t225; 0 1 0], 1e-12);
assert (! o{2}.Closed);
assert (o{3}.Vertices, [-3 0 -1; 1 0 -1]);
assert (o{3}.UCS.Normal, [0 0 1]);
assert (o{4}.Vertices, [-4 4 -t225; -3 5 0], 1e-12);
assert (o{4}.UCS.Origin, [0 0 -2]);
assert (o{4}.UCS.Normal, [0 0 1]);

% Polylines in the package's own frame (origin (10, 0, 5), x axis (0, 1, 0))
% and out of it (the frame's origin off their plane): the same world points.
frame = @(z) {1001, 'TAVORINE', 1011, 10, 1021, 0, 1031, z, 1013, 0, 1023, 1, 1033, 0};
inplane = frame (5);
offplane = frame (6);
lw = {0, 'LWPOLYLINE', 90, 2, 70, 0, 38, 5, 10, 10, 20, 0, 10, 10, 20, 10};
poly2d = {0, 'POLYLINE', 66, 1, 70, 1, 10, 0, 20, 0, 30, 5};
verts2d = {0, 'VERTEX', 10, 10, 20, 0, 0, 'VERTEX', 10, 10, 20, 10, 42, 1, ...
           0, 'VERTEX', 10, 0, 20, 10, 0, 'SEQEND'};
[o, l, t] = read (ents (lw{:}, inplane{:}, lw{:}, offplane{:}, lw{:}, ...
                        poly2d{:}, inplane{:}, verts2d{:}, poly2d{:}, verts2d{:}));
assert (t, {'LWPOLYLINE', 'LWPOLYLINE', 'LWPOLYLINE', 'POLYLINE', 'POLYLINE'});
assert (o{1}.Vertices, [0 0 0; 10 0 0]);
assert (o{1}.UCS.Origin, [10 0 5]);
assert (o{1}.UCS.XAxis, [0 1 0]);
for k = 2:3
  assert (o{k}.Vertices, [10 0 0; 10 10 0]);
  assert (o{k}.UCS.Origin, [0 0 5]);
  assert (o{k}.UCS.XAxis, [1 0 0]);
end
assert (o{4}.Vertices, [0 0 0; 10 0 1; 10 10 0]);
assert (o{4}.Closed);
assert (o{4}.UCS.Origin, [10 0 5]);
assert (o{5}.Vertices, [10 0 0; 10 10 1; 0 10 0]);
assert (o{5}.UCS.Origin, [0 0 5]);

% 3D polylines are paths (spline frame points left out); mesh polylines are
% refused; everything is scaled by the file's unit (centimetres here).
hdr = {0, 'SECTION', 2, 'HEADER', 9, '$INSUNITS', 70, 5, 0, 'ENDSEC'};
f = readgeom_dxf (d, hdr{:}, 0, 'SECTION', 2, 'ENTITIES', ...
                  0, 'POLYLINE', 66, 1, 70, 9, ...
                  0, 'VERTEX', 10, 0, 20, 0, 30, 0, 0, 'VERTEX', 10, 5, 20, 5, 30, 5, 70, 16, ...
                  0, 'VERTEX', 10, 1, 20, 0, 30, 1, 0, 'VERTEX', 10, 1, 20, 1, 30, 2, 0, 'SEQEND', ...
                  0, 'POLYLINE', 66, 1, 70, 24, 0, 'VERTEX', 10, 0, 0, 'VERTEX', 10, 1, 0, 'SEQEND', ...
                  lw{:}, 0, 'LINE', 10, 0, 20, 0, 30, 0.5, 11, 1, 21, 0, 31, 0.5, ...
                  0, 'CIRCLE', 10, 1, 20, 2, 30, 3, 40, 0.5, 0, 'ENDSEC', 0, 'EOF');
[o, l, t, s, c] = read (f);
assert (t, {'POLYLINE', 'LWPOLYLINE', 'LINE', 'CIRCLE'});
assert (class (o{1}), 'geom.Path');
assert (o{1}.Vertices, [0 0 0; 10 0 10; 10 10 20]);
assert (o{1}.Closed);
assert (o{2}.Vertices, [100 0 0; 100 100 0]);
assert (o{2}.UCS.Origin, [0 0 50]);
assert (o{3}.Vertices, [0 0 0; 10 0 0]);
assert (o{3}.UCS.Origin, [0 0 5]);
assert (o{4}.Vertices, [15 20 1; 5 20 1]);
assert (o{4}.UCS.Origin, [0 0 30]);
assert (s, {'mesh POLYLINE'});
assert (c, 1);

% The skip summary: labels in order of first occurrence, each counted; an
% Octave error of the package's classes (a frame at infinity) counts as
% invalid, and the command goes on. A vertex count from the file sizes nothing.
f = ents (0, 'TEXT', 1, 'x', 0, 'LINE', 67, 1, 11, 1, 0, 'INSERT', 2, 'b', ...
          0, 'LINE', 10, 1, 11, 1, 0, 'LWPOLYLINE', 90, 2e9, 43, 0.5, 10, 0, 20, 0, 10, 1, 20, 0, ...
          0, 'POLYLINE', 70, 16, 0, 'VERTEX', 0, 'SEQEND', 0, 'POLYLINE', 70, 72, ...
          0, 'SPLINE', 0, 'ELLIPSE', 0, 'HATCH', 0, 'TEXT', ...
          0, 'CIRCLE', 10, 0, 20, 0, 30, 'inf', 40, 1, 0, 'LINE', 67, 1, 0, 'ARC', 40, 1, 50, 30, 51, 30);
[o, l, t, s, c] = read (f);
assert (t, {'LWPOLYLINE'});
assert (o{1}.Vertices, [0 0 0; 1 0 0]);
assert (s, {'TEXT', 'LINE in paper space', 'INSERT', 'invalid LINE', 'LWPOLYLINE width', ...
            'mesh POLYLINE', 'invalid SPLINE', 'invalid ELLIPSE', 'invalid HATCH', 'invalid CIRCLE', 'invalid ARC'});
assert (c, [2 2 1 1 1 2 1 1 1 1 1]);
disp ('done');
