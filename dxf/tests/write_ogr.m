function r = write_ogr (file)
  % R = write_ogr (FILE): FILE as GDAL's ogrinfo reads it: fields status,
  % output, count (its feature count) and features (struct array: layer,
  % kind (the geometry's type word) and chains, a cell of Nx3 point lists,
  % one per line string or ring, z NaN where GDAL gives x and y only).
  [st, out] = system (sprintf ('ogrinfo -ro -al --config OGR_ARC_STEPSIZE 1 ''%s'' 2>&1', file));
  r = struct ('status', st, 'output', out, 'count', NaN, ...
              'features', struct ('layer', {}, 'kind', {}, 'chains', {}));
  c = regexp (out, 'Feature Count: (\d+)', 'tokens', 'once');
  if (! isempty (c))
    r.count = str2double (c{1});
  end
  blocks = regexp (out, 'OGRFeature\(\w+\):\d+\n', 'split');
  for b = blocks(2:end)
    layer = regexp (b{1}, '  Layer \(String\) = ([^\n]*)', 'tokens', 'once');
    g = regexp (b{1}, '\n  ([A-Z]+( Z)? \([^\n]*)', 'tokens', 'once');
    chains = {};
    kind = '';
    if (! isempty (g))
      kind = strtok (g{1});
      for ring = regexp (g{1}, '\(([^()]*)\)', 'tokens')
        P = str2num (strrep (ring{1}{1}, ',', ';'));
        % GDAL reads some entities (splines) in x and y only.
        P(:, end+1:3) = NaN;
        chains{end+1} = P;
      end
    end
    if (isempty (layer))
      layer = {''};
    end
    r.features(end+1) = struct ('layer', layer{1}, 'kind', kind, 'chains', {chains});
  end
end
