function demo_35_regions ()
  % Flat regions: the letters of a word rebuilt from their outlines, a
  % square offset with each kind of corner, the shadow of the demo part,
  % and a triangle mesh of a cube made solid.
  xy = [0 0 0; 1 0 0; 0 1 0; 0 0 1];

  % Text mode tells the letters' outlines from their counters (the holes).
  word = 'BOA';
  letters = __glyphcut__ ('demo', word, 'DejaVu Sans', 0, 10, true);
  r = __occt__ ('faces2d', 'demo', letters, xy, true);
  printf ('''%s'' in text mode: %d region(s)\n', word, numel (r));
  for i = 1:numel (r)
    printf ('  region %d: %d outline piece(s), %d hole(s)\n', i, numel (r{i}.outline), ...
            numel (r{i}.holes));
  end

  % A 10 x 10 square grown by 1: sharp, round and chamfered corners.
  n = 4;
  square = struct ('frame', xy, 'holes', {{}}, 'outline', ...
                   struct ('vertices', [0 0 0; 10 0 0; 10 10 0; 0 10 0], ...
                           'midpoints', nan (n, 3), 'splines', {cell(1, n)}, 'closed', true));
  names = {'round', 'sharp', 'chamfered'};
  for corner = 0:2
    r = __occt__ ('offset2d', 'demo', square, 1, corner, xy);
    kinds = cellfun (@(p) p.type, r{1}.outline, 'UniformOutput', false);
    printf ('offset by 1, %-9s corners: %d lines, %d arcs\n', names{corner + 1}, ...
            sum (strcmp (kinds, 'line')), sum (strcmp (kinds, 'arc')));
  end

  % The demo part seen from above: one region with the hole in it.
  r = __occt__ ('projection', 'demo', demopart (), xy);
  printf ('shadow of the demo part: %d region(s), %d hole(s), outline of %d pieces\n', ...
          numel (r), numel (r{1}.holes), numel (r{1}.outline));

  % A cube of 12 triangles made solid, with and without merged faces.
  v = [0 0 0; 2 0 0; 2 2 0; 0 2 0; 0 0 2; 2 0 2; 2 2 2; 0 2 2];
  t = [1 4 3; 1 3 2; 5 6 7; 5 7 8; 1 2 6; 1 6 5; 2 3 7; 2 7 6; 3 4 8; 3 8 7; 4 1 5; 4 5 8];
  for unify = [false true]
    s = __occt__ ('polyhedron', 'demo', v, t, unify);
    printf ('meshed cube, unify %d: %d faces, volume %g\n', unify, ...
            __occt__ ('count', 'demo', s, 'face'), __occt__ ('volume', 'demo', s, 1e-9));
  end
  try
    __occt__ ('polyhedron', 'demo', v, t(1:11,:), false);
  catch err
    printf ('one triangle short: %s\n', err.message);
  end
end
