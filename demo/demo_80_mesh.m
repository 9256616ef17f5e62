function demo_80_mesh ()
  % A cube with a tetrahedral spike, made in Octave, written to binary STL
  % with __mesh__ and read back: exactly, and welded within a tolerance.
  out = outdir ();
  file = fullfile (out, 'demo_80_mesh.stl');

  V = [0 0 0; 1 0 0; 1 1 0; 0 1 0; 0 0 1; 1 0 1; 1 1 1; 0 1 1] * 20;
  F = [1 4 3; 1 3 2; 5 6 7; 5 7 8; 1 2 6; 1 6 5; 2 3 7; 2 7 6; 3 4 8; 3 8 7; 4 1 5; 4 5 8];
  % A spike on the top face whose tip is a second copy of the top centre,
  % nudged by 0.01: exact reading keeps both, TOL 0.05 welds them.
  V = [V; 10 10 20; 10 10 35; 10.01 10 20];
  F = [F; 5 6 10; 6 7 10; 7 8 10; 8 5 10; 9 11 10];
  __mesh__ ('write', 'demo', file, V, F, [], [], 'stl', true);
  info = dir (file);
  printf ('wrote %s: %d triangles, %d bytes\n', file, rows (F), info.bytes);

  [v, f, vc, fc] = __mesh__ ('read', 'demo', file, 0, 'stl');
  printf ('read back exactly:   %d vertices, %d triangles, colours %dx%d\n', ...
          rows (v), rows (f), rows (vc), columns (vc));
  [v, f] = __mesh__ ('read', 'demo', file, 0.05, 'stl');
  printf ('welded with TOL 0.05: %d vertices, %d triangles (the sliver is gone)\n', ...
          rows (v), rows (f));
  printf ('bounding box [%g %g %g] to [%g %g %g]\n', min (v), max (v));

  printf ('\nErrors as a user sees them:\n');
  try
    __mesh__ ('read', 'polymesh.Mesh.read', out, 0, 'stl');
  catch err
    printf ('  %s\n', err.message);
  end
  try
    __mesh__ ('write', 'polymesh.Mesh.write', fullfile (out, 'no', 'such.stl'), V, F, [], [], 'stl', true);
  catch err
    printf ('  %s\n', err.message);
  end
end
