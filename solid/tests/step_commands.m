% "writestep" and "readstep" through __occt__: colours and names per solid,
% the header, and files that cannot be written or read.
[d, cleanup] = scratchdir ();
b = __occt__ ('box', 'c', 1, 2, 3);
three = __occt__ ('compound', 'c', b, __occt__ ('translate', 'c', b, [5 0 0]), ...
                  __occt__ ('translate', 'c', b, [10 0 0]));
three = three{1};
f = fullfile (d, 'p.step');
N = [NaN NaN NaN];
function r = roundtrip (f, s, name, colours, names)
  assert (nargout (@() __occt__ ('writestep', 'c', s, f, name, colours, names)) <= 1);
  __occt__ ('writestep', 'c', s, f, name, colours, names);
  r = __occt__ ('readstep', 'c', f);
  assert (iscell (r) && isequal (size (r), [1 3]));
end
% Partial colours and names, the rest NaN rows and ''; then empty ones,
% then extra rows and entries, which are ignored. A NaN red leaves a solid
% uncoloured whatever follows it.
cases = {
  [NaN 0 0; 0.5 0.25 1], {'first', ''}, [N; 0.5 0.25 1; N], {'first'; ''; ''}
  [], {}, [], {}
  zeros(0, 3), cell(1, 0), [], {}
  [0 0 1; N; 1 0 0; 0 1 0], {'a', 'b', 'c', 'd'}, [0 0 1; N; 1 0 0], {'a'; 'b'; 'c'}
  [N; N], {'', ''}, [], {}
  [0.5 0.25 1], [], [0.5 0.25 1; N; N], {}
};
for k = 1:rows (cases)
  r = roundtrip (f, three, 'three', cases{k, 1}, cases{k, 2});
  assert (abs (__occt__ ('volume', 'c', r{1}, 1e-7) - 18) < 1e-9);
  assert (isequal (size (r{2}), size (cases{k, 3})) && class (r{2}) == 'double', ...
          sprintf ('case %d', k));
  assert (max (abs (r{2}(:) - cases{k, 3}(:))) < 1e-6 || isempty (r{2}));
  assert (isequaln (isnan (r{2}), isnan (cases{k, 3})));
  assert (isequal (r{3}, cases{k, 4}), sprintf ('case %d', k));
end

% A lone solid: with a name, and with a colour; sRGB 0.5 comes back as 0.5
% (not 0.214, its linear value), and the file holds 0.5.
r = roundtrip (f, b, 'lone', [], {'only'});
assert (isequal (r{3}, {'only'}) && isequal (r{2}, []));
r = roundtrip (f, b, 'lone', [0.5 0.5 0.5], {});
assert (max (abs (r{2} - 0.5)) < 1e-6 && isequal (r{3}, {}));
text = fileread (f);
assert (! isempty (regexp (text, "COLOUR_RGB\\('',0\\.50*\\d*,0\\.5", 'once')));

% An apostrophe and UTF-8 in the model name and the solid names; the header
% carries the name, empty author, organisation and authorisation, and the
% originating system; lengths are in millimetres.
name = "it's über";
r = roundtrip (f, three, name, [], {"zweiter ü'", '', 'x'});
assert (isequal (r{3}, {"zweiter ü'"; ''; 'x'}));
text = fileread (f);
hdr = "FILE_NAME\\('it''s über','[^']*',\\(''\\),\\(''\\),\\s*'[^']*','GNU Octave tavorine package',''\\);";
assert (! isempty (regexp (text, hdr, 'once')), 'header');
assert (! isempty (strfind (text, "SI_UNIT(.MILLI.,.METRE.)")));

% Names as long as Open CASCADE's reader can scan read back, also in
% UTF-8, whose strings the writer wraps between the bytes of a character; a
% longer one is refused by the writer, which then leaves no file.
long = repmat ('n', 1, 16300);
wide = repmat ('ü', 1, 3000);
r = roundtrip (f, three, long, [], {long, wide, ''});
assert (isequal (r{3}, {long; wide; ''}));
far = fullfile (d, 'far.step');
for c = {{repmat('n', 1, 20000), {}}, {'n', {repmat('ü', 1, 10000)}}}
  expect_error (@() __occt__ ('writestep', 'solid.writestep', b, far, c{1}{1}, [], c{1}{2}), ...
                'solid.writestep: a name is too long for a STEP file.');
end
assert (! exist (far, 'file'));

% The colour rows need three columns, as many rows as they like.
expect_error (@() __occt__ ('writestep', 'solid.writestep', b, f, 'n', [1 0], {}), ...
              'solid.writestep: colour rows need three columns.');

% A missing folder and a FIFO: "cannot write", nothing left behind, no
% wait on the FIFO; the old file stays when a write fails.
bad = fullfile (d, 'nodir', 'x.step');
expect_error (@() __occt__ ('writestep', 'solid.writestep', b, bad, 'n', [], {}), ...
              ["solid.writestep: cannot write '" bad "'."]);
fifo = fullfile (d, 'fifo');
assert (system (['mkfifo ' fifo]) == 0);
expect_error (@() __occt__ ('writestep', 'solid.writestep', b, fifo, 'n', [], {}), ...
              ["solid.writestep: cannot write '" fifo "'."]);
expect_error (@() __occt__ ('readstep', 'solid.readstep', fifo), ...
              ["solid.readstep: cannot read '" fifo "' as a STEP file."]);
expect_error (@() __occt__ ('readstep', 'solid.readstep', d), ...
              ["solid.readstep: cannot read '" d "' as a STEP file."]);
expect_error (@() __occt__ ('readstep', 'solid.readstep', bad), ...
              ["solid.readstep: cannot read '" bad "' as a STEP file."]);
assert (isequal (sort ({dir(d).name}), {'.', '..', 'fifo', 'p.step'}));

% A file gmsh wrote (data/gmsh_parts.py): a 1x2x3 box and a cylinder of
% radius 1 and height 2, neither named nor coloured.
r = __occt__ ('readstep', 'c', fullfile ('data', 'gmsh_parts.step'));
assert (__occt__ ('count', 'c', r{1}, 'solid') == 2);
assert (abs (__occt__ ('volume', 'c', r{1}, 1e-7) - (6 + 2 * pi)) < 1e-6);
assert (norm (__occt__ ('bbox', 'c', r{1}) - [0 -1 0 6 2 3]) < 1e-6);
assert (isequal (r{2}, []) && isequal (r{3}, {}));
disp done
