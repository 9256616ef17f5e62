% gmsh (Debian's gmsh and python3-gmsh) reads what "writestep" and
% "writeassembly" write: volumes, centres, component paths, and a lone
% solid's colour. The test fails when gmsh is missing.
[d, cleanup] = scratchdir ();
b = __occt__ ('box', 'c', 1, 2, 3);
s = __occt__ ('sphere', 'c', 1);
two = __occt__ ('compound', 'c', b, __occt__ ('translate', 'c', s, [5 0 0]));
parts = fullfile (d, 'parts.step');
lone = fullfile (d, 'lone.step');
tree = fullfile (d, 'tree.step');
__occt__ ('writestep', 'c', two{1}, parts, 'pair', [], {'brick', 'ball'});
__occt__ ('writestep', 'c', b, lone, 'brick', [0.5 0.5 0.5], {});
I = [0 0 0 1 0 0 0 1 0 0 0 1];
% bolt placed twice in sub (once turned a quarter about z, at (5, 0, 0)),
% sub placed at (0, 0, 10) in top.
__occt__ ('writeassembly', 'c', tree, {'bolt', 'sub', 'top'}, {b, uint8([]), uint8([])}, ...
          {[], [], []}, {{}, {}, {}}, ...
          {[], [1 I; 1 5 0 0 0 1 0 -1 0 0 0 0 1], [2 0 0 10 I(4:end)]}, ...
          {{}, {'left', 'right'}, {'inner'}});
[status, out] = system (sprintf ('/usr/bin/python3 gmsh_volumes.py %s %s %s', parts, lone, tree));
assert (status == 0, ['gmsh could not read the files (is gmsh installed? make deps): ' out]);
lines = strsplit (strtrim (out), "\n");
function v = field (line)
  v = strsplit (line, '|');
end
% parts: two volumes, 6 and 4/3 pi, centred where they were put.
assert (strcmp (lines{1}, [parts ' 2']));
got = sortrows ([cellfun(@(l) str2double (field (l){2}), lines(2:3))', ...
                 cell2mat(cellfun(@(l) str2num (field (l){3}), lines(2:3)', 'uniformoutput', false))]);
assert (max (max (abs (got - [4 * pi / 3, 5 0 0; 6, 0.5 1 1.5]))) < 1e-6);
% lone: one volume named after the model, its colour the written sRGB 0.5,
% which gmsh reports linearised on a 0-255 scale (0.5 sRGB is 0.214 linear).
assert (strcmp (lines{4}, [lone ' 1']));
v = field (lines{5});
assert (strcmp (v{1}, 'Shapes/brick'));
rgba = str2num (v{4});
lin = ((0.5 + 0.055) / 1.055) ^ 2.4;
assert (all (abs (rgba(1:3) - 255 * lin) <= 1), v{4});
% tree: the component paths, and each copy placed where its row puts it.
assert (strcmp (lines{6}, [tree ' 2']));
want = {'Shapes/top/inner/sub/left/bolt', [0.5 1 11.5]
        'Shapes/top/inner/sub/right/bolt', [4 0.5 11.5]};
for k = 1:2
  v = field (lines{6 + k});
  assert (strcmp (v{1}, want{k, 1}), v{1});
  assert (norm (str2num (v{3}) - want{k, 2}) < 1e-6);
  assert (abs (str2double (v{2}) - 6) < 1e-6);
end
disp done
