% Names through "writestep", "writeassembly", "readstep" and "readassembly":
% what the writers write reads back equal, or they refuse it before a file
% exists and keep the old file. A table of cases, then random names and
% random component trees drawn from a fixed seed, so that a failure repeats.
% Read back equal means as the reader names what has no name of its own:
% an empty node name as 'part' or 'assembly', an empty component name as
% its child's node name, each made unique; empty solid names are not
% written.
[d, cleanup] = scratchdir ();
f = fullfile (d, 'n.step');
b = __occt__ ('box', 'c', 1, 2, 3);
three = __occt__ ('compound', 'c', b, __occt__ ('translate', 'c', b, [5 0 0]), ...
                  __occt__ ('translate', 'c', b, [10 0 0]));
three = three{1};
I = [0 0 0 1 0 0 0 1 0 0 0 1];
toolong = 'c: a name is too long for a STEP file.';
nul = 'c: a name holds a NUL or a carriage return, which a STEP file cannot store.';
notutf8 = 'c: a name is not valid UTF-8.';

function keepold (f)
  fid = fopen (f, 'w'); fputs (fid, 'the old file'); fclose (fid);
end
function refused (f, call, want)
  keepold (f);
  msg = errmsg (call);
  assert (strcmp (msg, want), msg);
  assert (strcmp (fileread (f), 'the old file'), 'old file');
end
function got = solidsread (names)
  % Solid names as the readers give them: {} when none is set.
  got = names(:);
  if (all (cellfun (@isempty, names)))
    got = {};
  end
end
function n = filebytes (name)
  % The string as the file holds it, quotes included: apostrophes and
  % backslashes doubled, line feeds and tabs as three bytes, and an
  % apostrophe that blanks or double quotes and a comma or parenthesis
  % follow as \X\27.
  n = numel (name) + sum (name == "'" | name == '\') + 2 * sum (name == "\n" | name == "\t") + 2 ...
      + 3 * numel (regexp (name, "'[ \"]*[,)]"));
end

% "writestep": the model name comes back as the part's node name from
% "readassembly", the solid names from both readers.
function stepcheck (f, s, model, names, want)
  % want: '' for a round trip, else the refusal.
  if (! isempty (want))
    refused (f, @() __occt__ ('writestep', 'c', s, f, model, [], names), want);
    return;
  end
  keepold (f);
  __occt__ ('writestep', 'c', s, f, model, [], names);
  r = __occt__ ('readstep', 'c', f);
  assert (isequal (r{3}, solidsread (names)), 'solid names');
  a = __occt__ ('readassembly', 'c', f, 'unused');
  if (isempty (model))
    model = 'part';
  end
  assert (isequal (a{1}, {model}) && isequal (a{6}, {solidsread(names)}), 'model name');
end

% "writeassembly": the tree "readassembly" gives back, nodes in the order
% its walk makes them (children first, components in order).
function s = walk (s, k, tables)
  if (s.at(k))
    return;
  end
  for r = 1:rows (tables{k})
    s = walk (s, tables{k}(r, 1), tables);
  end
  s.order(end+1) = k;
  s.at(k) = numel (s.order);
end
function [name, taken] = uniquename (taken, name)
  base = name;
  for k = 2:numel (taken) + 2
    if (! any (strcmp (taken, name)))
      break;
    end
    name = sprintf ('%s_%d', base, k);
  end
  taken{end+1} = name;
end
function treecheck (f, names, shapes, solids, tables, comps, want)
  n = numel (names);
  w = @() __occt__ ('writeassembly', 'c', f, names, shapes, cell (1, n), solids, tables, comps);
  if (! isempty (want))
    refused (f, w, want);
    return;
  end
  keepold (f);
  w ();
  r = __occt__ ('readassembly', 'c', f, 'unused');
  s = walk (struct ('at', zeros (1, n), 'order', []), n, tables);
  assert (numel (r{1}) == n, 'node count');
  taken = {};
  for j = 1:n
    k = s.order(j);
    own = names{k};
    if (isempty (own))
      own = ifelse_part (isempty (shapes{k}));
    end
    [name, taken] = uniquename (taken, own);
    assert (strcmp (r{1}{j}, name), 'node %d name', k);
    if (! isempty (shapes{k}))
      assert (isequal (r{6}{j}, solidsread (solids{k})), 'node %d solid names', k);
      continue;
    end
    back = r{4}{j};
    assert (isequal (back(:, 1)', s.at(tables{k}(:, 1))), 'node %d children', k);
    assert (norm (back(:, 2:13) - tables{k}(:, 2:13), Inf) < 1e-9, 'node %d placements', k);
    compsin = {};
    for c = 1:rows (tables{k})
      own = comps{k}{c};
      if (isempty (own))
        own = r{1}{back(c, 1)};
      end
      [name, compsin] = uniquename (compsin, own);
    end
    assert (isequal (r{5}{j}, compsin), 'node %d component names', k);
  end
end
function kind = ifelse_part (assembly)
  kind = 'part';
  if (assembly)
    kind = 'assembly';
  end
end
% A name as node, component and solid name of a part placed once.
function namedtree (f, b, I, name, want)
  args = {{name, 'top'}, {b, []}, {{name}, {}}, {[], [1 I]}, {{}, {name}}};
  if (isempty (want))
    treecheck (f, args{:}, '');
    return;
  end
  % each place alone
  treecheck (f, {name, 'top'}, {b, []}, {{}, {}}, {[], [1 I]}, {{}, {'c'}}, want);
  treecheck (f, {'p', 'top'}, {b, []}, {{name}, {}}, {[], [1 I]}, {{}, {'c'}}, want);
  treecheck (f, {'p', 'top'}, {b, []}, {{}, {}}, {[], [1 I]}, {{}, {name}}, want);
end

% Name, refusal or '', and whether "writeassembly" takes the row too.
at71 = [repmat('a', 1, 70) "'" repmat('b', 1, 59)];
cases = {
  % apostrophes, also where the writer wraps the line between the two
  % quotes of a doubled one, and before double quotes and a comma or
  % parenthesis, where Open CASCADE's reader would end the string
  at71, '', true
  repmat("'", 1, 60), '', false
  "a'\",b'\" \" )", '', true
  % the limit itself, as the file holds the name
  repmat("'", 1, 8190), '', false
  repmat("'", 1, 8191), toolong, true
  [repmat('n', 1, 8190) repmat("'", 1, 8190)], toolong, false
  repmat('n', 1, 16380), '', false
  repmat('n', 1, 16381), toolong, false
  [repmat('ü', 1, 8189) 'n'], '', false
  [repmat('ü', 1, 8190) 'n'], toolong, false
  % spaces at both ends, nothing but blanks or characters beyond ASCII
  % (read in place of a name by Open CASCADE as the id), and nothing
  'abc ', '', true
  ' abc', '', true
  '   ', '', true
  "\t\n", '', false
  'ü€', '', true
  '', '', true
  % escapes of STEP and carets are text
  '\X\41 \X2\00E9\X0\ \S\a \\ ^J', '', false
  "a\nb\tc\"d", '', false
  % a NUL, a carriage return and bytes that are not UTF-8
  "a\0b", nul, true
  "a\rb", nul, false
  ['a' char(255) 'b'], notutf8, true
  ['a' char([195 40])], notutf8, false
  char([237 160 128]), notutf8, false
  char([192 175]), notutf8, false
  char([244 144 128 128]), notutf8, false
};
for k = 1:rows (cases)
  [name, want, tree] = cases{k, :};
  try
    if (isempty (want))
      stepcheck (f, three, name, {'x', name, 'z'}, '');
    else
      stepcheck (f, three, 'model', {'x', name, 'z'}, want);
      stepcheck (f, b, name, {}, want);
    end
    if (tree)
      namedtree (f, b, I, name, want);
    end
  catch e
    error ('case %d: %s', k, e.message);
  end
end

% Random names: ASCII, quotes, apostrophes, carets, backslashes, line
% feeds and tabs, multibyte UTF-8, often spaces at both ends, now and then
% as long as the file can hold them or just past that.
rand ('state', 45);
randn ('state', 45);
pieces = [num2cell(char(32:126)), {"'", "'", '"', '^', '\', ' ', ' ', ',', ')', "\n", "\t", 'ü', '€', '中', char([240 159 152 128])}];
function s = draw (pieces, n)
  s = ['' pieces{randi(numel (pieces), 1, n)}];
end
function s = randomname (pieces, long)
  if (rand () < long)
    % about the limit, as the file counts it
    s = draw (pieces, 7000);
    while (filebytes (s) < 16382)
      s = [s draw(pieces, 1)];
    end
    if (rand () < 0.5)
      s = s(1:end-1);
    end
    % no piece cut at the end
    while (s(end) >= 128 && s(end) < 192)
      s(end) = [];
    end
    if (s(end) >= 192)
      s(end) = [];
    end
  else
    s = draw (pieces, randi ([0 12]));
  end
  if (rand () < 0.3)
    s = [' ' s ' '];
  end
end
for k = 1:5
  model = randomname (pieces, 0.25);
  names = {randomname(pieces, 0.25), randomname(pieces, 0.25), randomname(pieces, 0.25)};
  want = '';
  if (max (cellfun (@filebytes, [{model} names])) > 16382)
    want = toolong;
  end
  try
    stepcheck (f, three, model, names, want);
  catch e
    error ('random case %d (names of %s bytes): %s', k, mat2str (cellfun (@numel, [{model} names])), e.message);
  end
end

% Random trees: parts first, then assemblies, each node placed by a later
% assembly, the root last; names now and then empty or alike; placements
% rigid and right-handed.
function q = rotation ()
  [u, ~, v] = svd (randn (3));
  q = u * v';
  if (det (q) < 0)
    q(:, 3) = -q(:, 3);
  end
end
function s = treename (pieces)
  if (rand () < 0.2)
    s = {'', 'x'}{randi (2)};
  else
    s = randomname (pieces, 0);
  end
end
for t = 1:4
  nparts = randi (3);
  n = nparts + randi (3);
  names = cell (1, n);
  shapes = cell (1, n);
  solids = cell (1, n);
  tables = cell (1, n);
  comps = cell (1, n);
  for k = 1:n
    names{k} = treename (pieces);
  end
  for k = 1:nparts
    shapes{k} = __occt__ ('box', 'c', k, 1, 1);
    solids{k} = {treename(pieces)};
  end
  for k = 1:n - 1
    parent = max (k + 1, nparts + 1) - 1 + randi (n - max (k, nparts));
    tables{parent}(end+1, 1) = k;
  end
  for k = nparts + 1:n
    tables{k}(end+1, 1) = randi (k - 1);
    for r = 1:rows (tables{k})
      q = rotation ();
      tables{k}(r, 2:13) = [10 * randn(1, 3) q(:)'];
      comps{k}{r} = treename (pieces);
    end
  end
  try
    treecheck (f, names, shapes, solids, tables, comps, '');
  catch e
    error ('random tree %d: %s', t, e.message);
  end
end

disp done
