function demo_20_measure ()
  % Measuring a part: volume, area and centre of mass, then its triangle
  % mesh written to an STL file for printing or viewing.
  out = outdir ();

  part = demopart ();

  v = __occt__ ('volume', 'demo', part, 1e-9);
  a = __occt__ ('area', 'demo', part);
  c = __occt__ ('centroid', 'demo', part, 1e-9);
  printf ('volume   %.4f mm^3', v);
  printf ('   (80*50*8 - pi*10^2*8 = %.4f)', 80 * 50 * 8 - pi * 100 * 8);
  printf ('\narea     %.4f mm^2\n', a);
  printf ('centroid [%.4f %.4f %.4f]\n', c);
  t = __occt__ ('strays', 'demo', part);
  if (isempty (t))
    printf ('strays   none\n');
  else
    printf ('strays   %s\n', t);
  end

  % The mesh: 0.05 mm from the surface at most, 20 degrees between facets.
  r = __occt__ ('tessellate', 'demo', part, 0.05, 20);
  [V, T, K] = r{:};
  printf ('mesh     %d nodes (not welded across faces), %d triangles, solids %s\n', ...
          rows (V), rows (T), mat2str (unique (K)'));

  % The mesh plug-in writes the file when it is built.
  file = fullfile (out, 'part.stl');
  if (exist ('__mesh__') == 3)
    __mesh__ ('write', 'demo', file, V, T, zeros (0, 3), zeros (0, 3), 'stl', true);
    s = dir (file);
    printf ('wrote    %s (%d bytes)\n', file, s.bytes);
  else
    printf ('__mesh__ is not built: no STL file written.\n');
  end
end
