% Names through "writestep", "writeassembly", "readstep" and "readassembly":
% what the writers write reads back equal, or they refuse it before a file
% exists and keep the old file. A table of cases, then random names and
% random component trees drawn from a fixed seed, so that a failure repeats.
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
old = 'the old file';

% A model name and three solid names written with "writestep"; the model
% name comes back as the part's node name from "readassembly". The file
% holds a name's apostrophes and backslashes doubled, its line feeds and
% tabs as three bytes, its quotes around it: up to 16,382 bytes in all.
function r = roundtrip (f, s, model, names)
  __occt__ ('writestep', 'c', s, f, model, [], names);
  r = __occt__ ('readstep', 'c', f);
  a = __occt__ ('readassembly', 'c', f, 'unused');
  assert (isequal (a{1}, {model}), 'model name');
end
function check (f, s, model, names, want)
  % want: '' for a round trip, else the refusal, which keeps the old file.
  fid = fopen (f, 'w'); fputs (fid, 'the old file'); fclose (fid);
  if (isempty (want))
    r = roundtrip (f, s, model, names);
    assert (samenames (r{3}, names), 'names');
  else
    msg = errmsg (@() __occt__ ('writestep', 'c', s, f, model, [], names));
    assert (strcmp (msg, want), msg);
    assert (strcmp (fileread (f), 'the old file'));
  end
end
function same = samenames (got, given)
  % No names come back as {}.
  same = isequal (got, given(:)) || (isempty (given) && isequal (got, {}));
end
function n = filebytes (name)
  % an apostrophe that spaces and a comma or parenthesis follow as \X\27
  n = numel (name) + sum (name == "'" | name == '\') + 2 * sum (name == "\n" | name == "\t") + 2 ...
      + 3 * numel (regexp (name, "' *[,)]"));
end

at71 = [repmat('a', 1, 70) "'" repmat('b', 1, 59)];
cases = {
  % apostrophes, also where the writer wraps the line between the two
  % quotes of a doubled one
  at71, ''
  repmat("'", 1, 60), ''
  repmat("'", 1, 8190), ''
  repmat("'", 1, 8191), toolong
  [repmat('n', 1, 8190) repmat("'", 1, 8190)], toolong
  % the limit itself
  repmat('n', 1, 16380), ''
  repmat('n', 1, 16381), toolong
  [repmat('ü', 1, 8189) 'n'], ''
  [repmat('ü', 1, 8190) 'n'], toolong
  % spaces at both ends, and nothing but spaces
  'abc ', ''
  ' abc', ''
  '   ', ''
  % escapes of STEP and carets are text
  '\X\41 \X2\00E9\X0\ \S\a \\ ^J', ''
  "a\nb\tc\"d", ''
  % a NUL, a carriage return and bytes that are not UTF-8
  "a\0b", nul
  "a\rb", nul
  ['a' char(255) 'b'], notutf8
  ['a' char([195 40])], notutf8
  char([237 160 128]), notutf8
  char([192 175]), notutf8
  char([244 144 128 128]), notutf8
};
for k = 1:rows (cases)
  name = cases{k, 1};
  check (f, three, 'model', {'x', name, 'z'}, cases{k, 2});
  check (f, b, name, {}, cases{k, 2});
end

% "writeassembly": node, component and solid names alike.
w = @(varargin) __occt__ ('writeassembly', 'c', f, varargin{:});
for k = [1 4 10 11 15 17]
  name = cases{k, 1};
  args = {
    {{name, 'top'}, {b, []}, {[], []}, {{}, {}}, {[], [1 I]}, {{}, {'c'}}}
    {{'p', 'top'}, {b, []}, {[], []}, {{}, {}}, {[], [1 I]}, {{}, {name}}}
    {{'p', 'top'}, {b, []}, {[], []}, {{name}, {}}, {[], [1 I]}, {{}, {'c'}}}
  };
  for a = 1:numel (args)
    fid = fopen (f, 'w'); fputs (fid, old); fclose (fid);
    if (isempty (cases{k, 2}))
      w (args{a}{:});
      r = __occt__ ('readassembly', 'c', f, 'unused');
      assert (isequal (r{1}, args{a}{1}) && isequal (r{5}{2}, args{a}{6}{2}));
      assert (samenames (r{6}{1}, args{a}{4}{1}));
    else
      assert (strcmp (errmsg (@() w (args{a}{:})), cases{k, 2}));
      assert (strcmp (fileread (f), old));
    end
  end
end

% Random names: ASCII, quotes, apostrophes, carets, backslashes, line
% feeds and tabs, multibyte UTF-8, often spaces at both ends, now and then
% as long as the file can hold them or just past that.
rand ('state', 45);
pieces = [num2cell(char(32:126)), {"'", "'", '"', '^', '\', ' ', ' ', "\n", "\t", 'ü', '€', '中', char([240 159 152 128])}];
function s = draw (pieces, n)
  s = [pieces{randi(numel (pieces), 1, n)}];
end
function s = randomname (pieces)
  if (rand () < 0.1)
    % a long one: about the limit, as the file counts it
    s = draw (pieces, 7000);
    while (filebytes (s) < 16382)
      s = [s draw(pieces, 1)];
    end
    if (rand () < 0.5)
      s = s(1:end-1);
    end
  else
    s = draw (pieces, randi (12));
  end
  if (rand () < 0.3)
    s = [' ' s ' '];
  end
  % no piece cut at the end
  while (! isempty (s) && s(end) >= 128 && s(end) < 192)
    s(end) = [];
  end
  if (! isempty (s) && s(end) >= 192)
    s(end) = [];
  end
  if (isempty (s))
    s = 'e';
  end
end
for k = 1:8
  model = randomname (pieces);
  names = {randomname(pieces), randomname(pieces), randomname(pieces)};
  want = '';
  if (max (cellfun (@filebytes, [{model} names])) > 16382)
    want = toolong;
  end
  try
    check (f, three, model, names, want);
  catch e
    error ('random case %d (names of %s bytes): %s', k, mat2str (cellfun (@numel, [{model} names])), e.message);
  end
end

disp done
