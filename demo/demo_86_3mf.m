function demo_86_3mf ()
  % A small coloured assembly, a plate with a blue top carrying one peg
  % with a red top twice, written as a 3MF package, read back as one placed
  % mesh and as a tree, and read by lib3mf as another program would.
  out = outdir ();
  file = fullfile (out, 'demo_86_pegs.3mf');
  % A square peg 4 x 4 x 10 and a plate 30 x 20 x 2, each closed.
  box = @(x, y, z) [0 0 0; x 0 0; x y 0; 0 y 0; 0 0 z; x 0 z; x y z; 0 y z];
  BF = [1 4 3; 1 3 2; 5 6 7; 5 7 8; 1 2 6; 1 6 5; 2 3 7; 2 7 6; 3 4 8; 3 8 7; 4 1 5; 4 5 8];
  grey = repmat ([0.6 0.6 0.6], 12, 1);
  % Triangles 3 and 4 are the top.
  pegcolours = grey;
  pegcolours(3:4, :) = [1 0 0; 1 0 0];
  platecolours = grey;
  platecolours(3:4, :) = [0 0 1; 0 0 1];
  % write3mf's component rows: child, origin, x axis, y axis, z axis.
  place = @(child, origin) [child, origin, 1 0 0, 0 1 0, 0 0 1];
  names = {'peg', 'plate', 'pegs'};
  V = {box(4, 4, 10), box(30, 20, 2), []};
  F = {BF, BF, []};
  C = {pegcolours, platecolours, []};
  K = {[], [], [place(1, [5 8 2]); place(1, [21 8 2]); place(2, [0 0 0])]};
  __mesh__ ('write3mf', 'demo', file, names, V, F, C, K);
  info = dir (file);
  printf ('wrote %s: %d bytes, %d nodes\n', file, info.bytes, numel (names));

  [v, f, vc, fc] = __mesh__ ('read', 'demo', file, 1e-9, '3mf');
  printf ('read as one mesh: %d vertices, %d triangles, %d colours, %g x %g x %g mm\n', ...
          rows (v), rows (f), rows (unique (fc, 'rows')), max (v) - min (v));
  t = __mesh__ ('read3mftree', 'demo', file, 'root');
  for k = 1:numel (t{1})
    if (isempty (t{5}{k}))
      printf ('  node %d %s: mesh of %d triangles\n', k, t{1}{k}, rows (t{3}{k}));
    else
      printf ('  node %d %s: assembly placing %s\n', k, t{1}{k}, ...
              strjoin (arrayfun (@(c) t{1}{c}, t{5}{k}(:, 1)', 'UniformOutput', false), ', '));
    end
  end

  client = fullfile (fileparts (which ('__mesh__')), 'tests', 'lib3mfclient');
  if (! exist (client, 'file'))
    printf ('lib3mfclient was not built (lib3mf-dev missing): nothing to ask lib3mf\n');
    return;
  end
  [status, text] = system (sprintf ('"%s" "%s"', client, file));
  if (status != 0)
    printf ('lib3mf refused the package:\n%s', text);
    return;
  end
  lines = strsplit (strtrim (text), "\n");
  heads = lines(! strncmp (lines, ' ', 1));
  printf ('lib3mf reads it strictly, without warnings:\n');
  printf ('  %s\n', heads{:});
end
