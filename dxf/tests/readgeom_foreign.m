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
% Splines, ellipses and hatches: points that ezdxf computes on its own
% curves lie on ours (at the same parameters for splines from control data,
% which keep their knots; found by a search along ours for ellipses). ezdxf
% evaluates a fit-point spline by a fit of its own: only its ends are shared.
[o, l, t, s, c] = read ('foreign_curves.dxf');
assert (t, {'SPLINE', 'SPLINE', 'SPLINE', 'ELLIPSE', 'ELLIPSE', 'HATCH', 'HATCH', 'HATCH'});
assert (l, {'clamped', 'periodic', 'fit', 'full', 'part', 'polyhatch', 'edgehatch', 'solid'});
assert (s, {'TEXT', 'MTEXT', 'INSERT', 'DIMENSION'});
assert (c, [1 1 2 6]);
fid = fopen (fullfile (pwd (), 'data', 'foreign_curves.txt'));
ref = textscan (fid, '%s %f %f %f %f');
fclose (fid);
for k = 1:5
  mine = strcmp (ref{1}, l{k});
  T = ref{2}(mine);
  X = [ref{3}(mine), ref{4}(mine), ref{5}(mine)];
  assert (rows (X), 9);
  if (k <= 2)
    assert (o{k}.evaluate (T), X, 1e-9);
  elseif (k == 3)
    assert (o{k}.evaluate (T([1 end])), X([1 end], :), 1e-9);
  else
    [a, b] = o{k}.domain ();
    for i = 1:9
      gap = @(u) norm (o{k}.evaluate (u) - X(i, :));
      u = fminbnd (gap, a, b, optimset ('TolX', 1e-12));
      assert (min ([gap(u), gap(a), gap(b)]) < 1e-7);
    end
    assert (o{k}.evaluate ([a; b]), X([1 end], :), 1e-9);
  end
end
assert (o{2}.Knots, [3 3 3 3 4 5 6 6 6 6]);
assert (o{3}.FitPoints, [0 0 0; 2 3 0; 5 1 0; 7 4 0]);
assert (o{4}.Closed);
assert (numel (o{6}.Holes), 1);
assert (o{6}.Outline.Vertices, [0 0 0; 10 0 0; 10 10 0; 0 10 0]);
assert (o{6}.Holes{1}.Midpoints(2, 1) > 4);  % the bulged side bows out
assert (o{7}.Outline.Closed);
assert (numel (o{7}.Outline.Vertices(:, 1)), 4);
assert (isempty (o{8}.Holes));
assert (o{8}.Outline.Closed);

% Files that broken or older exports wrote, read by both commands.
drawn = @(name) __dxf__ ('readdraw', fullfile (pwd (), 'data', name), 'draw.read');
% Two ENTITIES sections: the records of both, in file order.
[o, l, t, s, c] = read ('two_entities_sections.dxf');
assert (t, {'LINE', 'LINE'});
assert ([o{1}.Vertices; o{2}.Vertices], [0 0 0; 10 0 0; 0 5 0; 10 5 0]);
assert (s, cell (1, 0));
[g, s] = drawn ('two_entities_sections.dxf');
assert (vertcat (g.Entities.pts), [0 0; 10 0; 0 5; 10 5]);
assert (s, cell (1, 0));
% An MTEXT column break: both columns kept.
g = drawn ('mtext_column_break.dxf');
assert (g.Entities.text, 'First column. Second column.');
% R12 without a code page: the Western one, so the name is UTF-8 and is
% written back as it reads.
[o, l] = read ('r12_layer_latin1_no_codepage.dxf');
assert (l, {"M\xC3\xBChle"});
[d, cleanup] = scratchdir ();
g = drawn ('r12_layer_latin1_no_codepage.dxf');
assert (g.Entities.layer, "M\xC3\xBChle");
f = fullfile (d, 'back.dxf');
__dxf__ ('write', f, {g}, {}, 'draw.Drawing.write');
[o, l] = __dxf__ ('readgeom', f, 'geom.read');
assert (l, {"M\xC3\xBChle"});
% Code page 850 by the name DXF writers give it, DOS850 (iconv's CP850).
[o, l] = read ('dos850_layer.dxf');
assert (l, {"M\xC3\xBChle"});
g = drawn ('dos850_layer.dxf');
assert ({g.Entities.layer}, {"M\xC3\xBChle", '0'});
assert (g.Entities(2).text, "M\xC3\xBChle text");
% A code page no one knows: read as ANSI_1252 (0x81 is free there, U+0081),
% with a word.
bytes = fileread (fullfile (pwd (), 'data', 'dos850_layer.dxf'));
f = fullfile (d, 'unknown.dxf');
fid = fopen (f, 'w');
fwrite (fid, strrep (bytes, 'DOS850', 'DOS999'));
fclose (fid);
lastwarn ('');
[o, l] = __dxf__ ('readgeom', f, 'geom.read');
assert (l, {"M\xC2\x81hle"});
assert (lastwarn (), ["geom.read: '" f "' declares $DWGCODEPAGE DOS999, which is not a known code page; its texts are read as ANSI_1252."]);
disp ('done');
