% "writeassembly" and "readassembly" through __occt__: a round trip of a
% tree, instances without names, several top-level parts, and the cells
% that the writer refuses.
[d, cleanup] = scratchdir ();
f = fullfile (d, 'a.step');
b = __occt__ ('box', 'c', 1, 2, 3);
s = __occt__ ('sphere', 'c', 1);
I = [0 0 0 1 0 0 0 1 0 0 0 1];

% Two parts both named 'bracket', one placed twice in 'sub', and a root
% also named 'bracket' placing 'sub' twice and the first part once. The y
% columns of the second row disagree with z x x and are not read.
names = {'bracket', 'bracket', 'sub', 'bracket'};
shapes = {b, s, uint8([]), uint8([])};
colours = {[0.5 0.25 1], [], [], []};
solidnames = {{'body'}, {}, {}, {}};
sub = [1 I; 1 5 0 0 0 1 0 7 7 7 -1 0 0; 2 0 0 9 I(4:end)];
top = [3 I; 3 10 0 0 I(4:end); 1 0 20 0 I(4:end)];
tables = {[], [], sub, top};
comps = {{}, {}, {'b1', 'b1x', 'n'}, {'s1', 's2', 'bolt'}};
w = @(f, varargin) __occt__ ('writeassembly', 'c', f, varargin{:});
w (f, names, shapes, colours, solidnames, tables, comps);
r = __occt__ ('readassembly', 'c', f, 'unused');
assert (iscell (r) && isequal (size (r), [1 6]) && all (cellfun (@(c) isequal (size (c), [1 4]), r)));
% Children are made first: the parts keep the plain name in the order they
% are reached, the root gets the suffix.
assert (isequal (r{1}, {'bracket', 'bracket_2', 'sub', 'bracket_3'}));
sub(2, 8:10) = [0 0 -1];  % z x x for z = -x, x = y
assert (norm (r{4}{3} - sub) < 1e-12 && norm (r{4}{4} - top) < 1e-12);
assert (isequal (r{5}{3}, {'b1', 'b1x', 'n'}) && isequal (r{5}{4}, {'s1', 's2', 'bolt'}));
assert (max (abs (r{3}{1} - [0.5 0.25 1])) < 1e-6 && isequal (r{6}{1}, {'body'}));
assert (isequal (r{3}{2}, []) && isequal (r{6}{2}, {}) && isequal (r{4}{1}, []));
assert (isa (r{2}{3}, 'uint8') && isequal (size (r{2}{3}), [0 0]));
assert (abs (__occt__ ('volume', 'c', r{2}{1}, 1e-7) - 6) < 1e-9);
assert (abs (__occt__ ('volume', 'c', r{2}{2}, 1e-7) - 4 * pi / 3) < 1e-6);

% A rack placing one part three times, its components without names or
% ids: they are named after the part, made unique within the rack.
w (f, {'bolt', 'rack'}, {b, uint8([])}, {[], []}, {{}, {}}, ...
   {[], [1 I; 1 3 0 0 I(4:end); 1 6 0 0 I(4:end)]}, {{}, {'x', 'y', 'z'}});
text = fileread (f);
text = regexprep (text, "NEXT_ASSEMBLY_USAGE_OCCURRENCE\\('[^']*','[^']*'", ...
                  "NEXT_ASSEMBLY_USAGE_OCCURRENCE('',''");
fid = fopen (f, 'w'); fputs (fid, text); fclose (fid);
r = __occt__ ('readassembly', 'c', f, 'unused');
assert (isequal (r{1}, {'bolt', 'rack'}));
assert (isequal (r{4}{2}(:, 1:2), [1 0; 1 3; 1 6]));
assert (isequal (r{5}{2}, {'bolt', 'bolt_2', 'bolt_3'}));

% Two top-level parts: a root named NAME, unchanged even when a part has
% that name, with identity rows named after the parts.
% [] says "none" as well as {} does.
w (f, {'a', 'b'}, {b, s}, {[], []}, {[], []}, {[], []}, {[], []});
r = __occt__ ('readassembly', 'c', f, 'a');
assert (isequal (r{1}, {'a', 'b', 'a'}));
assert (isequal (r{4}{3}, [1 I; 2 I]) && isequal (r{5}{3}, {'a', 'b'}));
% One part alone is the root; NAME is not used.
w (f, {'only'}, {b}, {[]}, {{}}, {[]}, {{}});
r = __occt__ ('readassembly', 'c', f, 'unused');
assert (isequal (r{1}, {'only'}) && isequal (r{4}, {[]}));

% Node and component names as long as the reader can scan read back.
long = repmat ('a', 1, 16300);
w (f, {long, 'top'}, {b, uint8([])}, {[], []}, {{}, {}}, {[], [1 I]}, {{}, {[long 'c']}});
r = __occt__ ('readassembly', 'c', f, 'unused');
assert (isequal (r{1}, {long, 'top'}) && isequal (r{5}{2}, {[long 'c']}));

% The writer refuses cells it would read past, or rows placing a node not
% yet made, under the caller's name.
e = @(varargin) errmsg (@() __occt__ ('writeassembly', 'solid.writeassembly', f, varargin{:}));
one = {{'p'}, {b}, {[]}, {{}}, {[]}, {{}}};
two = @(t, c) {{'p', 'q'}, {b, uint8([])}, {[], []}, {{}, {}}, {[], t}, {{}, c}};
cases = {
  {{}, {}, {}, {}, {}, {}}, 'solid.writeassembly: an assembly needs at least one node.'
  [one(1:5), {{{}, {}}}], 'solid.writeassembly: the assembly cells must hold one entry per node.'
  [{{'p', 'q'}}, one(2:6)], 'solid.writeassembly: the assembly cells must hold one entry per node.'
  two([0 I], {'c'}), 'solid.writeassembly: component 1 of node 2 places a node not made before it.'
  two([1 I; 2 I], {'c', 'd'}), 'solid.writeassembly: component 2 of node 2 places a node not made before it.'
  two([NaN I], {'c'}), 'solid.writeassembly: component 1 of node 2 places a node not made before it.'
  two([1 I], {'c', 'd'}), 'solid.writeassembly: node 2 needs one component name per component.'
  two([1 I], {}), 'solid.writeassembly: node 2 needs one component name per component.'
  two([1 I(1:11)], {'c'}), 'solid.writeassembly: a component table needs 13 columns.'
  {{'p'}, {b}, {[1 0]}, {{}}, {[]}, {{}}}, 'solid.writeassembly: colour rows need three columns.'
};
for k = 1:rows (cases)
  assert (strcmp (e (cases{k, 1}{:}), cases{k, 2}), sprintf ('case %d: %s', k, e (cases{k, 1}{:})));
end
% A child number of 1.9 is node 1; a zero or NaN axis is the zero-norm error.
w (f, two ([1.9 I], {'c'}){:});
r = __occt__ ('readassembly', 'c', f, 'unused');
assert (isequal (r{4}{2}(1), 1));
for bad = {[1 0 0 0 0 0 0 0 1 0 0 0 1], [1 0 0 0 1 0 0 0 1 0 0 NaN 1], [1 0 0 0 Inf 0 0 0 1 0 0 0 1]}
  msg = e (two (bad{1}, {'c'}){:});
  assert (! isempty (strfind (msg, 'zero norm')), msg);
end
disp done
