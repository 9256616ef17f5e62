% OBJ and PLY through __mesh__: written and read back, the library beside
% the OBJ file, warnings as Octave warnings, files of other producers, and
% what cannot be read or written.
dir = tempname ();
mkdir (dir);
file = @(name) fullfile (dir, name);
function puttext (path, text)
  fid = fopen (path, 'w');
  fputs (fid, text);
  fclose (fid);
end
data = fullfile (fileparts (mfilename ('fullpath')), 'data');

% A cube with colours; corners in F's order are what a reader must give.
V = [0 0 0; 1 0 0; 1 1 0; 0 1 0; 0 0 1; 1 0 1; 1 1 1; 0 1 1] * 10 + 0.1;
F = [1 4 3; 1 3 2; 5 6 7; 5 7 8; 1 2 6; 1 6 5; 2 3 7; 2 7 6; 3 4 8; 3 8 7; 4 1 5; 4 5 8];
VC = [0 0 0; 1 0 0; 0 1 0; 0 0 1; 1 1 0; 0 1 1; 1 0 1; 1 1 1] * 0.8 + 0.1;
FC = kron ([1 0 0; 0 1 0; 0 0 1; 1 1 0; 0 1 1; 1 0 1], [1; 1]) * 0.9;

% OBJ and its library, read back exactly and without a warning.
lastwarn ('');
__mesh__ ('write', 'c', file ('m.obj'), V, F, VC, FC, 'obj', false);
assert (exist (file ('m.mtl'), 'file') == 2);
[v, f, vc, fc] = __mesh__ ('read', 'c', file ('m.obj'), 0, 'obj');
assert (isequal (v(f', :), V(F', :)) && isequal (vc(f', :), VC(F', :)) && isequal (fc, FC));
[v, f, vc, fc] = __mesh__ ('read', 'c', file ('m.obj'), 0.5, 'obj');
assert (size (v), [8 3]);
assert (lastwarn (), '');
% Without colours: no library, VC and FC 0 x 0.
__mesh__ ('write', 'c', file ('plain.obj'), V, F, [], [], 'obj', false);
assert (! exist (file ('plain.mtl'), 'file'));
[v, f, vc, fc] = __mesh__ ('read', 'c', file ('plain.obj'), 0, 'obj');
assert (isequal (v(f', :), V(F', :)) && isequal (size (vc), [0 0]) && isequal (size (fc), [0 0]));

% A '.' in a folder's name is no extension: the library goes beside the
% file, inside its folder, and the colours come back.
mkdir (file ('d.v1'));
__mesh__ ('write', 'c', file ('d.v1/mesh'), V, F, [], FC, 'obj', false);
assert (exist (file ('d.v1/mesh.mtl'), 'file') == 2 && ! exist (file ('d.mtl'), 'file'));
[~, ~, ~, fc] = __mesh__ ('read', 'c', file ('d.v1/mesh'), 0, 'obj');
assert (isequal (fc, FC));

% An OBJ file named like its own library is refused before anything is
% written; the library of that name stays as it was.
before = fileread (file ('m.mtl'));
expect_error (@() __mesh__ ('write', 'c', file ('m.mtl'), V, F, [], FC, 'obj', false), ...
              sprintf ("c: cannot write '%s'.", file ('m.mtl')));
assert (strcmp (fileread (file ('m.mtl')), before));
% A library that cannot be written leaves the OBJ file unwritten.
mkdir (file ('n.mtl'));
expect_error (@() __mesh__ ('write', 'c', file ('n.obj'), V, F, [], FC, 'obj', false), ...
              sprintf ("c: cannot open '%s' for writing.", file ('n.mtl')));
assert (! exist (file ('n.obj'), 'file'));

% Material warnings arrive as Octave warnings without an identifier.
puttext (file ('w.obj'), "usemtl a\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
lastwarn ('');
[~, ~, ~, fc] = __mesh__ ('read', 'c', file ('w.obj'), 0, 'obj');
[msg, id] = lastwarn ();
assert (msg, 'c: the material library of FILE is missing, so its faces have no colour.');
assert (id, '');
assert (size (fc), [0 0]);
puttext (file ('w.mtl'), "newmtl b\nKd 0 0 1\n");
puttext (file ('w.obj'), "mtllib w.mtl\nusemtl a\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nusemtl b\nf 3 2 1\n");
[~, ~, ~, fc] = __mesh__ ('read', 'c', file ('w.obj'), 0, 'obj');
assert (lastwarn (), 'c: FILE uses the material a, which its library does not have, so its faces are grey.');
assert (fc, [0.72 0.74 0.78; 0 0 1]);

% PLY: ascii and binary read to the same matrices; every word but stl and
% obj writes PLY.
__mesh__ ('write', 'c', file ('a.ply'), V, F, VC, FC, 'ply', false);
[va, fa, vca, fca] = __mesh__ ('read', 'c', file ('a.ply'), 0, 'ply');
assert (isequal (va(fa', :), V(F', :)));
assert (isequal (vca(fa', :), round (VC(F', :) * 255) / 255) && isequal (fca, round (FC * 255) / 255));
for fmt = {'ply', 'PLY', '', 'OBJ'}
  __mesh__ ('write', 'c', file ('b.ply'), V, F, VC, FC, fmt{1}, true);
  [vb, fb, vcb, fcb] = __mesh__ ('read', 'c', file ('b.ply'), 0, 'ply');
  assert (isequal ({va, fa, vca, fca}, {vb, fb, vcb, fcb}), 'format word %s', fmt{1});
end
info = stat (file ('b.ply'));
assert (numel (fileread (file ('b.ply'))) == info.size);

% Files of other producers (make-fixtures.sh). meshio's cube: numbers
% written as 0.0, uint8 and int32 lists; both forms give its triangles.
cube = [0 0 0; 1 0 0; 1 1 0; 0 1 0; 0 0 1; 1 0 1; 1 1 1; 0 1 1];
tri = [0 3 2; 0 2 1; 4 5 6; 4 6 7; 0 1 5; 0 5 4; 1 2 6; 1 6 5; 2 3 7; 2 7 6; 3 0 4; 3 4 7] + 1;
for name = {'meshio-cube.ply', 'meshio-cube.obj'}
  [~, ~, ext] = fileparts (name{1});
  [v, f, vc, fc] = __mesh__ ('read', 'c', fullfile (data, name{1}), 0, ext(2:end));
  assert (isequal (v(f', :), cube(tri', :)), name{1});
  assert (isempty (vc) && isempty (fc));
end
% assimp's cube: six quads over 24 corners (one per face and corner), read
% as vertex_index lists; each quad a b c d gives d a b and b c d, and the
% corners weld back to the cube's 8.
text = fileread (fullfile (data, 'assimp-cube-ascii.ply'));
body = strsplit (strtrim (text(strfind (text, 'end_header') + 11:end)), "\n");
corners = str2num (strjoin (body(1:24), ';'))(:, 1:3);
quads = str2num (strjoin (body(25:30), ';'))(:, 2:5) + 1;
want = corners(reshape ([quads(:, [4 1 2]) quads(:, [2 3 4])]', 3, [])(:), :);
for name = {'assimp-cube-ascii.ply', 'assimp-cube-binary.ply'}
  [v, f] = __mesh__ ('read', 'c', fullfile (data, name{1}), 0, 'ply');
  assert (size (v), [8 3]);
  assert (sortrows (v), sortrows (cube));
  assert (isequal (sortrows (reshape (v(f', :)', 9, [])'), sortrows (reshape (want', 9, [])')), name{1});
end

% Two unit squares touching at one corner, in one face that visits it
% twice: four triangles of area 2, all facing up. Triangle strips of PLY
% (an element of its own) are read as triangles, every second one turned.
function a = areas (v, f)
  e1 = v(f(:, 2), :) - v(f(:, 1), :);
  e2 = v(f(:, 3), :) - v(f(:, 1), :);
  a = (e1(:, 1) .* e2(:, 2) - e1(:, 2) .* e2(:, 1)) / 2;
end
for name = {'pinch.obj', 'pinch.ply', 'tristrip.ply'}
  [~, ~, ext] = fileparts (name{1});
  [v, f] = __mesh__ ('read', 'c', fullfile (data, name{1}), 0, ext(2:end));
  a = areas (v, f);
  assert (all (a > 0) && abs (sum (a) - 2 + strcmp (name{1}, 'tristrip.ply')) < 1e-12, name{1});
  assert (rows (f), 4 - 2 * strcmp (name{1}, 'tristrip.ply'));
end

% What cannot be read names the format; nothing hangs on a FIFO.
system (sprintf ('mkfifo %s', file ('fifo')));
for p = {file('missing'), dir, file('fifo')}
  expect_error (@() __mesh__ ('read', 'c', p{1}, 0, 'obj'), 'c: FILE is not a readable OBJ file.');
  expect_error (@() __mesh__ ('read', 'c', p{1}, 0, 'ply'), 'c: FILE is not a readable PLY file.');
end
% Writers refuse what no file can hold, before writing.
expect_error (@() __mesh__ ('write', 'c', file ('x.ply'), V, F, VC(1:7, :), [], 'ply', true), ...
              'c: VC needs a row per vertex and three columns.');
expect_error (@() __mesh__ ('write', 'c', file ('x.obj'), V, F, [], FC(:, 1:2), 'obj', true), ...
              'c: FC needs a row per triangle and three columns.');
expect_error (@() __mesh__ ('write', 'c', file ('x.obj'), V, [F; 1 2 9], [], [], 'obj', true), ...
              'c: F refers to a vertex that V does not have.');
assert (! exist (file ('x.ply'), 'file') && ! exist (file ('x.obj'), 'file'));

confirm_recursive_rmdir (false);
rmdir (dir, 's');
