% The readers of __mesh__ and __dxf__ built under ASan and UBSan (loaded
% from ASANPLUGINS, ahead of the deliverables) against files that are not
% what they claim: a directory, a FIFO, an empty file, every truncation of a
% small sound file of each format, and counts far beyond the bytes present.
% Each call returns or raises an error under the caller's name; a sanitizer
% report or a failed allocation past ASan's limit ends Octave and fails the
% test; after each call the sound file still reads as before.
addpath (getenv ('ASANPLUGINS'));
assert (strncmp (which ('__mesh__'), getenv ('ASANPLUGINS'), numel (getenv ('ASANPLUGINS'))));
assert (strncmp (which ('__dxf__'), getenv ('ASANPLUGINS'), numel (getenv ('ASANPLUGINS'))));
corpus = fullfile (fileparts (mfilename ('fullpath')), 'corpus');
[d, cleanup] = scratchdir ();
file = @(name) fullfile (d, name);
function put (path, bytes)
  fid = fopen (path, 'w');
  fwrite (fid, bytes, 'uint8');
  fclose (fid);
end
function b = bytesof (path)
  fid = fopen (path, 'r');
  b = fread (fid, Inf, 'uint8=>uint8')';
  fclose (fid);
end
% Runs read on path: a result, or an error under the caller's name.
function tryread (read, path)
  try
    read (path);
  catch err
    if (! strncmp (err.message, 'hostile: ', 9))
      error ('%s: %s', path, err.message);
    end
  end
end

% One sound file per reader, and what it reads as.
V = [0 0 0; 10 0 0; 10 10 0; 0 10 0; 0 0 10; 10 0 10; 10 10 10; 0 10 10];
F = [1 4 3; 1 3 2; 5 6 7; 5 7 8; 1 2 6; 1 6 5; 2 3 7; 2 7 6; 3 4 8; 3 8 7; 4 1 5; 4 5 8];
readers = {};
function r = meshreader (fmt)
  r = @(p) __mesh__ ('read', 'hostile', p, 0, fmt);
end
__mesh__ ('write', 'c', file ('bin.stl'), V(:, :), F(1:2, :), [], [], 'stl', true);
__mesh__ ('write', 'c', file ('text.ply'), V, F(1:2, :), [], [0.5 0.5 0.5; 1 0 0], 'ply', false);
__mesh__ ('write', 'c', file ('bin.ply'), V, F(1:2, :), V / 10, [], 'ply', true);
__mesh__ ('write', 'c', file ('cube.obj'), V, F(1:2, :), [], [1 0 0; 0 1 0], 'obj', false);
put (file ('text.stl'), ["solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\n" ...
                         "vertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\nendsolid s\n"]);
copyfile (fullfile (corpus, 'package3mf', 'assimp-cube.3mf'), file ('cube.3mf'));
copyfile (fullfile (corpus, 'dxf', 'write_line_r12.dxf'), file ('line.dxf'));
% The file, its reader, the reader's number of results.
cases = {'bin.stl', meshreader('stl'), 4; 'text.stl', meshreader('stl'), 4;
         'text.ply', meshreader('ply'), 4; 'bin.ply', meshreader('ply'), 4;
         'cube.obj', meshreader('obj'), 4; 'cube.3mf', meshreader('3mf'), 4;
         'line.dxf', @(p) __dxf__ ('readgeom', p, 'hostile'), 5};
sound = cell (rows (cases), 1);
for k = 1:rows (cases)
  sound{k} = cell (1, cases{k, 3});
  [sound{k}{:}] = cases{k, 2} (file (cases{k, 1}));
end
function again (cases, sound, file, k)
  got = cell (1, cases{k, 3});
  [got{:}] = cases{k, 2} (file (cases{k, 1}));
  assert (isequal (got, sound{k}), 'reading %s changed', cases{k, 1});
end

% Nothing to read.
mkdir (file ('folder'));
[err, msg] = mkfifo (file ('fifo'), 600);  % octal
assert (err == 0, msg);
put (file ('empty'), uint8 ([]));
for k = 1:rows (cases)
  % Neither a folder nor a FIFO is readable as a file of any format.
  for p = {file('folder'), file('fifo')}
    assert (strncmp (errmsg (@() cases{k, 2} (p{1})), 'hostile: ', 9), '%s', p{1});
    again (cases, sound, file, k);
  end
  tryread (cases{k, 2}, file ('empty'));
  again (cases, sound, file, k);
end

% Every truncation of each sound file.
for k = 1:rows (cases)
  whole = bytesof (file (cases{k, 1}));
  [~, ~, ext] = fileparts (cases{k, 1});
  cut = file (['cut' ext]);
  for n = 0:numel (whole) - 1
    put (cut, whole(1:n));
    tryread (cases{k, 2}, cut);
  end
  again (cases, sound, file, k);
end

% Counts far beyond the bytes present.
huge = {
  'stl', [zeros(1, 80) typecast(uint32 (4e9), 'uint8') zeros(1, 50)];
  'stl', ["solid x\n" repmat('vertex 1 2 3 ', 1, 5)];
  'ply', ["ply\nformat ascii 1.0\nelement vertex 4000000000\nproperty float x\n" ...
          "property float y\nproperty float z\nelement face 1\n" ...
          "property list uchar int vertex_indices\nend_header\n0 0 0\n3 0 0 0\n"];
  'ply', ["ply\nformat binary_little_endian 1.0\nelement vertex 3\nproperty double x\n" ...
          "property double y\nproperty double z\nelement face 4000000000\n" ...
          "property list uint int vertex_indices\nend_header\n" char(zeros(1, 72)) ...
          char(typecast (uint32 (4e9), 'uint8'))];
  'obj', "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4000000000\n";
  'obj', "v 0 0 0\nf -4000000000 1 1\n";
  'dxf', "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n90\n2000000000\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n"};
% A 3MF whose central directory declares an entry of nearly 4 GB.
z = bytesof (file ('cube.3mf'));
at = strfind (char (z), "PK\x01\x02");
z(at(1) + (24:27)) = typecast (uint32 (4294967000), 'uint8');
huge(end + 1, :) = {'3mf', z};
for k = 1:rows (huge)
  p = file (['huge.' huge{k, 1}]);
  put (p, uint8 (huge{k, 2}));
  if (strcmp (huge{k, 1}, 'dxf'))
    tryread (@(p) __dxf__ ('readgeom', p, 'hostile'), p);
  else
    tryread (meshreader (huge{k, 1}), p);
  end
end
for k = 1:rows (cases)
  again (cases, sound, file, k);
end
disp done
