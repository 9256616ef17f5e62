% 3MF through __mesh__: a package zipped by Python's zipfile (deflated, with
% a relationships part naming the root), read as one mesh in millimetres
% with triangle colours; a broken package fails under the caller's name.
dir = tempname ();
mkdir (dir);
pkg = fullfile (dir, 'a.3mf');
model = ['<?xml version="1.0"?><model unit="centimeter" xmlns="http://schemas.microsoft.com/3dmanufacturing/core/2015/02">' ...
         '<resources><basematerials id="2"><base name="r" displaycolor="#FF0000FF"/></basematerials>' ...
         '<object id="1"><mesh><vertices><vertex x="0" y="0" z="0"/><vertex x="1" y="0" z="0"/>' ...
         '<vertex x="0" y="1" z="0"/><vertex x="0" y="0" z="1"/></vertices><triangles>' ...
         '<triangle v1="0" v2="2" v3="1" pid="2" p1="0"/><triangle v1="0" v2="1" v3="3"/>' ...
         '</triangles></mesh></object></resources><build>' ...
         '<item objectid="1" transform="1 0 0 0 1 0 0 0 1 5 0 0"/></build></model>'];
rels = ['<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' ...
        '<Relationship Target="/3D/main.model" Id="rel0" ' ...
        'Type="http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel"/></Relationships>'];
fid = fopen (fullfile (dir, 'm'), 'w'); fputs (fid, model); fclose (fid);
fid = fopen (fullfile (dir, 'r'), 'w'); fputs (fid, rels); fclose (fid);
py = sprintf (['import zipfile; z = zipfile.ZipFile("%s", "w", zipfile.ZIP_DEFLATED); ' ...
               'z.write("%s/r", "_rels/.rels"); z.write("%s/m", "3D/main.model"); z.close()'], pkg, dir, dir);
[st, out] = system (sprintf ('/usr/bin/python3 -c ''%s''', py));
assert (st, 0, out);
[V, F, VC, FC] = __mesh__ ('read', 'readmesh', pkg, 0, '3mf');
assert (V, [50 0 0; 50 10 0; 60 0 0; 50 0 10]);
assert (F, [1 2 3; 1 3 4]);
assert (isempty (VC));
assert (FC, [1 0 0; 0.72 0.74 0.78]);
% As a tree: the moved item on a mesh gets a root of the given name; the
% centimetres become millimetres in the vertices and the item's origin.
t = __mesh__ ('read3mftree', 'c', pkg, 'top');
assert (t{1}, {'object1', 'top'});
assert (t{2}{1}, [0 0 0; 10 0 0; 0 10 0; 0 0 10]);
assert (t{3}{1}, [1 3 2; 1 2 4]);
assert (t{4}{1}, [1 0 0; 0.72 0.74 0.78]);
assert (t{5}, {[], [1, 1 0 0, 0 1 0, 0 0 1, 50 0 0]});

fid = fopen (pkg, 'w'); fputs (fid, 'PK not really'); fclose (fid);
expect_error (@() __mesh__ ('read', 'readmesh', pkg, 0, '3mf'), ...
              'readmesh: FILE is not a readable 3MF file.');

% write3mf and read3mftree: an assembly placing a coloured tetrahedron twice
% (once turned a quarter about z and moved) beside an uncoloured plate.
T = [0 0 0; 1 0 0; 0 1 0; 0 0 1];
TF = [1 3 2; 1 2 4; 1 4 3; 2 3 4];
TC = [1 0 0; 0 0 1; [51 102 153] / 255; 1 0 0];
P = [0 0 0; 4 0 0; 4 4 0; 0 4 0];
PF = [1 2 3; 1 3 4];
% write3mf takes the origin first, then the x, y and z axes.
K = [1, 5 0 0, 0 1 0, -1 0 0, 0 0 1; 2, 0 0 -1, 1 0 0, 0 1 0, 0 0 1; 1, 0 0 0, 1 0 0, 0 1 0, 0 0 1];
out = fullfile (dir, 'tree.3mf');
__mesh__ ('write3mf', 'c', out, {'bolt', 'plate', 'asm'}, {T, P, []}, {TF, PF, []}, ...
          {TC, [], []}, {[], [], K});
t = __mesh__ ('read3mftree', 'c', out, 'unused');
assert (size (t), [1 5]);
assert (t{1}, {'bolt', 'plate', 'asm'});
assert (t{2}, {T, P, []});
assert (t{3}, {TF, PF, []});
assert (t{4}{1}, TC);
assert (size (t{4}{2}), [0 3]);
% read3mftree gives the origin last.
assert (t{5}{3}, [1, 0 1 0, -1 0 0, 0 0 1, 5 0 0; 2, 1 0 0, 0 1 0, 0 0 1, 0 0 -1; ...
                  1, 1 0 0, 0 1 0, 0 0 1, 0 0 0]);
assert (isempty (t{5}{1}) && isempty (t{2}{3}));
% As one mesh: the turned tetrahedron's (1, 0, 0) lands on (5, 1, 0).
[V, F, VC, FC] = __mesh__ ('read', 'c', out, 0, '3mf');
assert (rows (F), 10);
assert (ismember ([5 1 0], V, 'rows') && ismember ([4 4 -1], V, 'rows'));
assert (FC(1:4, :), TC);
assert (FC(5, :), [0.72 0.74 0.78]);

% What write3mf would read out of bounds is refused under the caller's name.
expect_error (@() __mesh__ ('write3mf', 'c', out, {'a', 'b'}, {T, []}, {TF}, {[], []}, {[], []}), ...
              'c: V, F, COLOURS and COMPONENTS need an entry per name.');
expect_error (@() __mesh__ ('write3mf', 'c', out, {'a'}, {T}, {[1 2 5]}, {[]}, {[]}), ...
              'c: F refers to a vertex that V does not have.');
expect_error (@() __mesh__ ('write3mf', 'c', out, {'a'}, {T}, {TF}, {[1 0 0]}, {[]}), ...
              'c: COLOURS needs three columns and a row per triangle.');
expect_error (@() __mesh__ ('write3mf', 'c', out, {'a'}, {[]}, {[]}, {[]}, {[2, K(1, 2:end)]}), ...
              'c: COMPONENTS refers to a node that NAMES does not have.');
% The refused calls left the package as it was.
assert (__mesh__ ('read3mftree', 'c', out, 'r'), t);
% What the readers would refuse or read otherwise is refused before any
% file exists, and an old file is kept.
I = [0 0 0, 1 0 0, 0 1 0, 0 0 1];
deep = [{T}, repmat({[]}, 1, 65)];
deepk = [{[]}, arrayfun(@(k) [k, I], 1:65, 'UniformOutput', false)];
refused = {
  {{'a', 'b'}, {T, []}, {TF, []}, {[], []}, {[], [1, 0 NaN 0, I(4:end)]}}, ...
    'c: component positions must be finite.'
  {{'a', 'b'}, {T, []}, {TF, []}, {[], []}, {[], [1, 0 0 0, zeros(1, 9)]}}, ...
    'c: component axes must be finite and not singular.'
  {{'a'}, {[T(1:3, :); Inf 0 0]}, {TF}, {[]}, {[]}}, 'c: V holds a coordinate that is not finite.'
  {{char([97 255])}, {T}, {TF}, {[]}, {[]}}, ...
    'c: NAMES holds a name that is not UTF-8 or holds a character XML cannot store.'
  {repmat({'n'}, 1, 66), deep, [{TF}, repmat({[]}, 1, 65)], repmat({[]}, 1, 66), deepk}, ...
    'c: COMPONENTS nest nodes more than 64 levels deep; at most 64 are read back.'
};
before = fileread (out);
for k = 1:rows (refused)
  a = refused{k, 1};
  expect_error (@() __mesh__ ('write3mf', 'c', out, a{:}), refused{k, 2});
  expect_error (@() __mesh__ ('write3mf', 'c', fullfile (dir, 'new.3mf'), a{:}), refused{k, 2});
end
assert (strcmp (fileread (out), before) && ! exist (fullfile (dir, 'new.3mf'), 'file'));
% 64 levels are written and read back.
nd = fullfile (dir, 'deep.3mf');
__mesh__ ('write3mf', 'c', nd, repmat ({'n'}, 1, 65), deep(1:65), [{TF}, repmat({[]}, 1, 64)], ...
          repmat({[]}, 1, 65), deepk(1:65));
t = __mesh__ ('read3mftree', 'c', nd, 'r');
assert (numel (t{1}), 65);
[V, F] = __mesh__ ('read', 'c', nd, 0, '3mf');
assert (V(F, :), T(TF, :));
% A mesh with components reads back whole: its own triangles first, placed
% by the node, then those of its components; a triangle with a repeated
% corner is left out.
both = fullfile (dir, 'both.3mf');
__mesh__ ('write3mf', 'c', both, {'leg', 'body'}, {T, T + 5}, {TF, [TF; 1 1 2]}, ...
          {[], []}, {[], [1, 10 0 0, I(4:end)]});
t = __mesh__ ('read3mftree', 'c', both, 'r');
assert (t{1}, {'body mesh', 'leg', 'body'});
assert (t{2}(1:2), {T + 5, T});
assert (t{3}(1:2), {TF, TF});
assert (t{5}{3}, [1, I(4:end), 0 0 0; 2, I(4:end), 10 0 0]);
[V, F] = __mesh__ ('read', 'c', both, 0, '3mf');
W = [T + 5; T + [10 0 0]];
assert (V(F, :), W([TF; TF + 4], :));

% Components that place a node inside itself (2 -> 3 -> 2) leave no file.
cyc = fullfile (dir, 'cycle.3mf');
expect_error (@() __mesh__ ('write3mf', 'c', cyc, {'m', 'a', 'b'}, {T, [], []}, {TF, [], []}, ...
                            {[], [], []}, {[], [3, K(3, 2:end)], [2, K(3, 2:end)]}), ...
              'c: COMPONENTS places a node inside itself.');
assert (! exist (cyc, 'file'));

% lib3mf's own package (data/make-3mf-fixtures.sh) keeps every size and
% offset in ZIP's 64-bit records only; its parts packed again by zipfile
% in the 32-bit form read the same.
for f = {'lib3mf-pair.3mf', 'lib3mf-pair-zip32.3mf'}
  t = __mesh__ ('read3mftree', 'c', fullfile ('data', f{1}), 'r');
  assert (t{1}, {'tetra', 'pair'});
  assert (t{2}{1}, T);
  assert (t{3}{1}, [1 3 2; 1 2 4; 1 4 3; 2 3 4]);
  assert (t{4}{1}, [1 0 0; 0 0 1; 1 0 0; 0 0 1]);
  assert (t{5}{2}, [1, 1 0 0, 0 1 0, 0 0 1, 0 0 0; 1, 1 0 0, 0 1 0, 0 0 1, 10 0 0]);
  [V, F, VC, FC] = __mesh__ ('read', 'c', fullfile ('data', f{1}), 0, '3mf');
  % Welding numbers the vertices in the order the triangles reach them.
  assert (sortrows (V), sortrows ([T; T + [10 0 0]]));
  assert (V(F(1, :), :), T(TF(1, :), :));
  assert (rows (F), 8);
  assert (FC, repmat ([1 0 0; 0 0 1], 4, 1));
end
% A ZIP64 package whose extra field holds only the local header's offset
% (its sizes fit their 32-bit fields): one tetrahedron.
[V, F] = __mesh__ ('read', 'c', fullfile ('data', 'z64_localonly.3mf'), 0, '3mf');
assert (V(F, :), 10 * T([1 3 2; 1 2 4; 1 4 3; 2 3 4], :));
confirm_recursive_rmdir (false);
rmdir (dir, 's');
disp ('done');
