% Files the write command produces, read by independent DXF readers:
% ezdxf must load them strictly and find nothing to audit, and both ezdxf
% and GDAL's ogrinfo must find every object where the package puts it.
[dir, cleanup] = scratchdir ();
write_needreaders ('write_readers');

tilted = geom.UCS ([0 1 1], [1 2 3], [2 2 3]);
down = geom.UCS ([0 0 -1], [1 2 3], [2 2 3]);
up = geom.UCS ([0 0 1], [0 0 5], [1 1 5]);
ring = @(c, r, varargin) geom.Path ([c(1) - r, c(2); c(1) + r, c(2)], 'Closed', true, ...
                                    'Midpoints', [c(1), c(2) - r; c(1), c(2) + r], varargin{:});
outline = geom.Path ([0 0; 10 0; 10 10; 0 10], 'Closed', true, ...
                     'Midpoints', [NaN NaN; 12 3; NaN NaN; 5 13]);
wavy = geom.Path ([6 2; 8 2; 8 4], 'Closed', true, 'Midpoints', [NaN NaN; 8.5 2.5; NaN NaN], ...
                  'Splines', {[], [], geom.Spline([8 4; 7 4.5; 6 2])});
cases = {
  'open polyline',         geom.Polyline([0 0 0.5; 10 0 -1; 10 10 0; 0 10 0]);
  'closed lifted polyline', geom.Polyline([0 0 1; 10 0 0; 10 10 0.3; 0 10 0], 'Closed', true, 'UCS', up);
  'polyline facing down',  geom.Polyline([0 0 0.5; 4 0 0; 4 3 -0.7; 0 3 0], 'Closed', true, 'UCS', down);
  'tilted polyline',       geom.Polyline([0 0 0; 4 0 1; 4 3 0], 'UCS', tilted);
  'fit spline',            geom.Spline([0 0; 3 4; 6 1; 9 5], 'Tangents', [1 0; NaN NaN], 'UCS', tilted);
  'closed spline',         geom.Spline([0 0; 5 0; 5 5; 0 5], 'Closed', true, 'UCS', down);
  'rational spline',       geom.Spline.nurbs([0 0 0; 5 5 0; 10 0 0], [0 0 0 1 1 1], [1; 3; 1]);
  'twisted spline',        geom.Spline.nurbs([0 0 0; 3 3 2; 6 0 0; 9 3 -1], [0 0 0 0 1 1 1 1], ones(4, 1));
  'open path',             geom.Path([0 0; 10 0; 10 10; 0 10], 'Midpoints', [NaN NaN; 12 3; NaN NaN], ...
                                      'Splines', {[], [], geom.Spline([10 10; 5 12; 0 10])}, 'UCS', tilted);
  'closed path',           geom.Path([0 0; 4 0; 4 3], 'Closed', true, 'Midpoints', [2 -1; NaN NaN; 1 2], 'UCS', down);
  'region with holes',     geom.Region(outline, {ring([3 5], 1), wavy});
  'region facing down',    geom.Region(geom.Path([0 0; 4 0; 4 3; 0 3], 'Closed', true, 'Midpoints', ...
                                                   [2 -0.5; NaN NaN; 2 3.5; NaN NaN], 'UCS', down), ...
                                        {ring([2 1.5], 0.5, 'UCS', down)});
  'tilted region',         geom.Region(ring([0 0], 3, 'UCS', tilted), {ring([0 0], 1, 'UCS', tilted)});
};

% Each object alone: R2000 always, R12 too for polylines; regions filled.
for k = 1:rows (cases)
  [what, obj] = cases{k, :};
  versions = {'R2000'};
  if (isa (obj, 'geom.Polyline'))
    versions{end+1} = 'R12';
  end
  P = write_expect (obj);
  for v = versions
    f = fullfile (dir, sprintf ('case%d%s.dxf', k, v{1}));
    __dxf__ ('write', f, {obj}, {'Version', v{1}, 'Fill', true}, 'geom.write');
    label = sprintf ('%s (%s)', what, v{1});
    ours = write_records (f, 'ENTITIES');
    ours = ours(! strcmp ({ours.type}, 'VERTEX') & ! strcmp ({ours.type}, 'SEQEND'));
    r = write_ezdxf (f);
    assert (r.loaded, '%s: ezdxf cannot load it: %s', label, r.output);
    assert (isequal ([r.errors r.fixes], [0 0]), '%s: ezdxf audit: %s', label, strjoin (r.problems, '; '));
    assert (isequal ({r.entities.type}, {ours.type}), '%s: ezdxf reads other entities', label);
    hatch = strcmp ({r.entities.type}, 'HATCH');
    write_near (P, {r.entities(! hatch).points}, 1e-3, [label ', ezdxf']);
    if (any (hatch))
      write_near (P, {r.entities(hatch).points}, 1e-3, [label ', ezdxf hatch']);
    end
    if (isa (obj, 'geom.Path') || isa (obj, 'geom.Region'))
      assert (isequal ({r.groups.members, r.groups.class}, {numel(ours), class(obj)}), '%s: ezdxf reads another group', label);
    end
    r = write_ogr (f);
    assert (r.status == 0 && isempty (strfind (r.output, 'ERROR')), '%s: ogrinfo: %s', label, r.output);
    assert (r.count == numel (ours), '%s: ogrinfo reads %d features', label, r.count);
    polygon = strcmp ({r.features.kind}, 'POLYGON');
    write_near (P, [r.features(! polygon).chains], 1e-2, [label ', ogrinfo']);
    if (any (polygon))
      write_near (P, [r.features(polygon).chains], 1e-2, [label ', ogrinfo hatch']);
    end
  end
end

% Everything in one file with every option of geometry objects, in both
% versions (R12 only with the polylines it can hold).
objs = cases(:, 2).';
n = numel (objs);
layers = arrayfun (@(k) sprintf ('layer%d', mod (k, 3)), 1:n, 'UniformOutput', false);
ltypes = repmat ({'DASHED', 'Center', 'continuous', 'BRICKS', 'ByLayer'}, 1, n)(1:n);
colours = num2cell (mod ((1:n) * 37, 256) + 1);
poly = cellfun (@(o) isa (o, 'geom.Polyline'), objs);
for v = {'R2000', 'R12'}
  pick = ! strcmp (v{1}, 'R12') | poly;
  f = fullfile (dir, ['all' v{1} '.dxf']);
  __dxf__ ('write', f, objs(pick), {'Version', v{1}, 'Layer', layers(pick), 'Linetype', ltypes(pick), ...
                                    'Colour', colours(pick), 'LTScale', 2.5, 'Fill', true}, 'geom.write');
  ours = write_records (f, 'ENTITIES');
  ours = ours(! strcmp ({ours.type}, 'VERTEX') & ! strcmp ({ours.type}, 'SEQEND'));
  r = write_ezdxf (f);
  assert (r.loaded, '%s: ezdxf cannot load it: %s', v{1}, r.output);
  assert (isequal ([r.errors r.fixes], [0 0]), '%s: ezdxf audit: %s', v{1}, strjoin (r.problems, '; '));
  assert ({r.entities.type}, {ours.type});
  assert ({r.entities.layer}, arrayfun (@(e) write_text (e, 8){1}, ours, 'UniformOutput', false));
  if (strcmp (v{1}, 'R2000'))
    grouped = cellfun (@(o) isa (o, 'geom.Path') || isa (o, 'geom.Region'), objs);
    assert ({r.groups.class}, cellfun (@class, objs(grouped), 'UniformOutput', false));
  end
  r = write_ogr (f);
  assert (r.status == 0 && isempty (strfind (r.output, 'ERROR')), '%s: ogrinfo: %s', v{1}, r.output);
  want = arrayfun (@(e) write_text (e, 8){1}, ours, 'UniformOutput', false);
  % GDAL 3.6 takes the 97 group that closes a hatch loop ending in a
  % spline edge for that edge's fit point count, and reads on into the
  % next entity, whose attributes the merged feature then shows (so it
  % does with ezdxf's own files).
  spline = arrayfun (@(e) strcmp (e.type, 'HATCH') && write_value (e, 72)(end) == 4, ours);
  folded = want(! spline);
  got = {r.features.layer};
  assert (isequal (got, want) || (any (spline) && isequal (got, folded)), ...
          '%s: ogrinfo reads the layers %s', v{1}, strjoin (got, ' '));
end

% An empty file in both versions.
for v = {'R2000', 'R12'}
  f = fullfile (dir, ['empty' v{1} '.dxf']);
  __dxf__ ('write', f, {}, {'Version', v{1}}, 'geom.write');
  r = write_ezdxf (f);
  assert (r.loaded && r.errors == 0 && r.fixes == 0 && isempty (r.entities), '%s: %s', v{1}, r.output);
  r = write_ogr (f);
  assert (r.status == 0 && r.count == 0, '%s: ogrinfo: %s', v{1}, r.output);
end
