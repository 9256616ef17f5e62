function demo_85_objply ()
  % A coloured mesh, a square pyramid with a red base and sides of three
  % other colours, written as OBJ with its MTL library and as binary PLY,
  % read back, and opened by assimp as another program would.
  out = outdir ();
  V = [0 0 0; 20 0 0; 20 20 0; 0 20 0; 10 10 15];
  F = [1 4 3; 1 3 2; 1 2 5; 2 3 5; 3 4 5; 4 1 5];
  VC = [1 1 1; 1 1 0; 0 1 1; 1 0 1; 0.5 0.5 0.5];
  FC = [1 0 0; 1 0 0; 0 0.6 0; 0 0 1; 0 0.6 0; 0.9 0.7 0.1];
  obj = fullfile (out, 'demo_85_pyramid.obj');
  ply = fullfile (out, 'demo_85_pyramid.ply');
  __mesh__ ('write', 'demo', obj, V, F, VC, FC, 'obj', false);
  __mesh__ ('write', 'demo', ply, V, F, VC, FC, 'ply', true);
  printf ('wrote %s with its library demo_85_pyramid.mtl (%d materials)\n', obj, rows (unique (FC, 'rows')));
  info = dir (ply);
  printf ('wrote %s: binary, %d bytes\n', ply, info.bytes);

  [v, f, vc, fc] = __mesh__ ('read', 'demo', obj, 0, 'obj');
  printf ('OBJ read back: %d vertices, %d triangles; colours exact: %d\n', rows (v), rows (f), ...
          isequal (vc(f', :), VC(F', :)) && isequal (fc, FC));
  [v, f, vc, fc] = __mesh__ ('read', 'demo', ply, 0, 'ply');
  printf ('PLY read back: %d vertices, %d triangles; colours as bytes / 255, off by at most %.4f\n', ...
          rows (v), rows (f), max (abs ([vc(f', :)(:) - VC(F', :)(:); fc(:) - FC(:)])));

  [status, ~] = system ('command -v assimp');
  if (status != 0)
    printf ('assimp is not installed (make deps): nothing to ask it\n');
    return;
  end
  for file = {obj, ply}
    [~, text] = system (sprintf ('assimp info "%s" -r', file{1}));
    lines = regexp (text, '(Vertices|Faces|Materials):\s+\d+', 'match');
    names = regexp (text, '''(colour\d+)''', 'tokens');
    [~, name, ext] = fileparts (file{1});
    printf ('assimp sees in %s%s: %s', name, ext, strjoin (regexprep (lines, '\s+', ' '), ', '));
    if (! isempty (names))
      printf (' (%s)', strjoin ([names{:}], ' '));
    end
    printf ('\n');
  end
end
