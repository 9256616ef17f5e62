% What "write" writes as STL, OBJ or PLY, "read" reads back equal, to what
% the format holds; what it cannot hold that way is refused before any file
% exists, and the old file stays. Random meshes from a fixed seed, so that a
% failure repeats.
[dir, cleanup] = scratchdir ();
file = @(name) fullfile (dir, name);
% Colours read back against those written, as the format holds them
% (held): vertex colours per corner; none written gives 0 x 0.
function same = samecolours (got, f, want, F, held)
  if (isempty (want))
    same = isequal (size (got), [0 0]);
  elseif (isempty (f))
    same = isequal (got, held (want));
  else
    same = columns (got) == 3 && isequal (got(f', :), held (want(F', :)));
  end
end

% Every form the writers offer: format word, BINARY.
forms = {'stl', true; 'stl', false; 'obj', false; 'ply', false; 'ply', true};
rand ('state', 45);
for trial = 1:60
  nv = randi ([3 40]);
  nf = randi ([1 60]);
  % Coordinates over many magnitudes, some exactly 0 or -0, all apart.
  V = (rand (nv, 3) - 0.5) .* 10 .^ randi ([-30 30], nv, 3);
  V(rand (nv, 3) < 0.1) = 0;
  V(rand (nv, 3) < 0.05) = -0;
  V(:, 1) += (1:nv)';
  F = zeros (nf, 3);
  for j = 1:nf
    F(j, :) = randperm (nv, 3);
  end
  % Colours with and without, exact ends and halves of a byte among them.
  VC = [];
  FC = [];
  if (bitand (trial, 1))
    VC = rand (nv, 3);
    VC(rand (nv, 3) < 0.1) = 1;
    VC(rand (nv, 3) < 0.1) = 0;
    VC(rand (nv, 3) < 0.1) = 0.5;
  end
  if (bitand (trial, 2))
    FC = rand (nf, 3);
    FC(rand (nf, 3) < 0.2) = 1;
    FC(rand (nf, 3) < 0.1) = 0;
    % Faces sharing a colour share a material in OBJ.
    same = rand (nf, 1) < 0.3;
    FC(same, :) = repmat (FC(1, :), nnz (same), 1);
  end
  for k = 1:rows (forms)
    [fmt, binary] = forms{k, :};
    name = file (sprintf ('t.%s', fmt));
    __mesh__ ('write', 'c', name, V, F, VC, FC, fmt, binary);
    [v, f, vc, fc] = __mesh__ ('read', 'c', name, 0, fmt);
    what = sprintf ('trial %d, %s, binary %d', trial, fmt, binary);
    assert (isequal (size (f), [nf 3]), what);
    switch (fmt)
      case 'stl'
        % float32 corners, no colours.
        assert (isequal (v(f', :), double (single (V(F', :)))), what);
        assert (isequal (size (vc), [0 0]) && isequal (size (fc), [0 0]), what);
      case 'obj'
        assert (isequal (v(f', :), V(F', :)), what);
        assert (samecolours (vc, f, VC, F, @(c) c), what);
        assert (samecolours (fc, [], FC, [], @(c) c), what);
      case 'ply'
        % A byte per colour channel.
        assert (isequal (v(f', :), V(F', :)), what);
        assert (samecolours (vc, f, VC, F, @(c) round (c * 255) / 255), what);
        assert (samecolours (fc, [], FC, [], @(c) round (c * 255) / 255), what);
    end
  end
end

% The ends of the doubles' range come back exactly from OBJ and PLY.
V = [4.9e-324 1e-310 -2.2250738585072014e-308; realmax -realmax -0; 1 2 3];
for k = 3:rows (forms)
  [fmt, binary] = forms{k, :};
  __mesh__ ('write', 'c', file (['ends.' fmt]), V, [1 2 3], [], [], fmt, binary);
  [v, f] = __mesh__ ('read', 'c', file (['ends.' fmt]), 0, fmt);
  assert (isequal (v(f', :), V), fmt);
end

% An empty mesh reads back empty in every form; STL, which holds only
% triangles, gives vertices without triangles back as nothing.
for k = 1:rows (forms)
  [fmt, binary] = forms{k, :};
  name = file (sprintf ('empty.%s', fmt));
  __mesh__ ('write', 'c', name, zeros (0, 3), zeros (0, 3), [], [], fmt, binary);
  [v, f, vc, fc] = __mesh__ ('read', 'c', name, 0, fmt);
  assert (size (v), [0 3]);
  assert (size (f), [0 3]);
  assert (isequal (size (vc), [0 0]) && isequal (size (fc), [0 0]));
end
__mesh__ ('write', 'c', file ('points.stl'), rand (4, 3), zeros (0, 3), [], [], 'stl', true);
[v, f] = __mesh__ ('read', 'c', file ('points.stl'), 0, 'stl');
assert (size (v), [0 3]);

% A library name that OBJ cannot hold matters only with face colours.
V = [0 0 0; 1 0 0; 0 1 0];
F = [1 2 3];
__mesh__ ('write', 'c', file ('a#b.obj'), V, F, [], [], 'obj', false);
[v, f] = __mesh__ ('read', 'c', file ('a#b.obj'), 0, 'obj');
assert (isequal (v(f', :), V));

grey = [0.5 0.5 0.5];
% Library names with blanks inside, multibyte UTF-8 or a backslash (a
% folder's end to both sides) keep their colours.
for name = {'my mesh.obj', 'two  blanks.obj', [char([109 195 169 115 104]) '.obj'], 'a\b.obj'}
  __mesh__ ('write', 'c', file (name{1}), V, F, [], grey, 'obj', false);
  [~, ~, ~, fc] = __mesh__ ('read', 'c', file (name{1}), 0, 'obj');
  assert (isequal (fc, grey), name{1});
end

% Refused: the message, the old file as it was, nothing new beside it.
nan3 = [0 0 0; NaN 0 0; 0 1 0];
inf3 = [0 0 0; 1 0 0; 0 -Inf 0];
refusals = {
  % format     file        V        F    VC                  FC              message
  'stl', 't.stl', nan3, F, [], [], 'c: V holds a coordinate that is not finite.'
  'obj', 't.obj', inf3, F, [], [], 'c: V holds a coordinate that is not finite.'
  'ply', 't.ply', nan3, F, [], [], 'c: V holds a coordinate that is not finite.'
  'stl', 't.stl', [V; 4e38 0 0], [F; 1 2 4], [], [], 'c: V holds a coordinate too large for STL.'
  'stl', 't.stl', V * -1e39, F, [], [], 'c: V holds a coordinate too large for STL.'
  'obj', 't.obj', V, F, [grey; grey; 1.5 0 0], [], 'c: VC holds a colour outside 0 to 1.'
  'ply', 't.ply', V, F, [grey; grey; 0 -0.1 0], [], 'c: VC holds a colour outside 0 to 1.'
  'ply', 't.ply', V, F, [grey; grey; 0 0 NaN], [], 'c: VC holds a colour outside 0 to 1.'
  'obj', 't.obj', V, F, [], [0 NaN 0], 'c: FC holds a colour outside 0 to 1.'
  'ply', 't.ply', V, F, [], [0 0 2], 'c: FC holds a colour outside 0 to 1.'
  'obj', 't.obj', V, zeros(0, 3), [], [], 'c: V has vertices but F has no triangles: the file could not be read back.'
  'ply', 't.ply', V, zeros(0, 3), [], [], 'c: V has vertices but F has no triangles: the file could not be read back.'
  'obj', 'a#b.obj', V, F, [], grey, "c: the material library's name 'a#b.mtl' cannot be written in OBJ."
  'obj', ' lead.obj', V, F, [], grey, "c: the material library's name ' lead.mtl' cannot be written in OBJ."
};
for r = 1:rows (refusals)
  [fmt, name, v, f, vc, fc, message] = refusals{r, :};
  __mesh__ ('write', 'c', file (name), V, F, [], [], fmt, true);
  old = fileread (file (name));
  before = readdir (dir);
  expect_error (@() __mesh__ ('write', 'c', file (name), v, f, vc, fc, fmt, true), message);
  assert (isequal (fileread (file (name)), old), name);
  assert (readdir (dir), before);
end
