% readgeom on files that another program (ezdxf) wrote.
read = @(name) __dxf__ ('readgeom', fullfile (pwd (), 'data', name), 'geom.read');
t225 = tan (pi / 8);

[o, l, t, s, c] = read ('foreign_r2000.dxf');
assert (t, {'LINE', 'LINE', 'CIRCLE', 'ARC', 'ARC', 'LWPOLYLINE', 'LWPOLYLINE', ...
            'POLYLINE', 'POLYLINE', 'LINE'});
% The last layer's name was stored in the file's code page (ANSI_1252).
assert (l, {'lines', 'lines', 'arcs', 'arcs', 'arcs', 'polys', 'polys', 'polys', 'polys', ...
            "M\xC3\xBChle"});
assert (s, {'LWPOLYLINE width', 'INSERT', 'TEXT'});
assert (c, [1 1 1]);
assert (o{1}.Vertices, [0 0 0; 10 0 0]);
assert (o{1}.UCS.Origin, [0 0 5]);
assert (class (o{2}), 'geom.Path');
assert (o{2}.Vertices, [0 0 0; 10 0 1]);
assert (o{3}.Vertices, [3 1 1; -1 1 1]);
assert (o{4}.Vertices, [5 0 t225; 0 5 0], 1e-12);
% Extrusion (0, 0, -1): centre (3, 4) of its OCS lies at (-3, 4).
assert (o{5}.Vertices, [-4 4 -t225; -3 5 0], 1e-12);
assert (o{5}.UCS.Normal, [0 0 1]);
assert (o{6}.Vertices, [0 0 1; 10 0 0; 10 10 0]);
assert (! o{6}.Closed);
assert (o{7}.Vertices, [0 0 0; 5 0 0; 5 5 0]);
assert (o{7}.Closed);
assert (class (o{8}), 'geom.Polyline');
assert (o{8}.Vertices, [0 0 0; 4 0 0; 4 3 0]);
assert (o{8}.Closed);
assert (class (o{9}), 'geom.Path');
assert (o{9}.Vertices, [0 0 0; 1 0 1; 1 1 2]);

% Inches: every length times 25.4.
[o, l, t, s, c] = read ('foreign_inch.dxf');
assert (t, {'LINE', 'CIRCLE'});
assert (o{1}.Vertices, [0 0 0; 50.8 0 0], 1e-12);
assert (o{2}.Vertices, [38.1 25.4 1; 12.7 25.4 1], 1e-12);

% AC1024 is UTF-8 whatever its code page says; the text is left out.
[o, l, t, s, c] = read ('foreign_ac1024.dxf');
assert (l, {"W\xC3\xA4nde"});
assert (t, {'LINE'});
assert (o{1}.Vertices, [0 0 0; 3 4 0]);
assert (s, {'TEXT'});
assert (c, 1);
disp ('done');
