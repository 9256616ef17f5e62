% The entry of __occt__: argument checks, the command table, the reading
% order and the two Open CASCADE catch rules.
invalid = '__occt__: invalid number of input arguments.';
expect_error (@() __occt__ (), invalid);
expect_error (@() __occt__ ('box'), invalid);
expect_error (@() __occt__ (1, 'c'), invalid);
expect_error (@() __occt__ ('box', 2), invalid);

expect_error (@() __occt__ ('Box', 'c', 1, 1, 1), "__occt__: unknown command 'Box'.");
expect_error (@() __occt__ ('boxes', 'c'), "__occt__: unknown command 'boxes'.");
expect_error (@() __occt__ ('box', 'c', 1, 1), "__occt__: too few arguments for 'box'.");
expect_error (@() __occt__ ('sphere', 'c'), "__occt__: too few arguments for 'sphere'.");

% Extra operands are ignored.
b = __occt__ ('box', 'c', 1, 2, 3, 99);
assert (__occt__ ('bbox', 'c', b), [0 0 0 1 2 3]);

% Reading order: commands that read later positions first report the missing
% one even when the shape data is bad; those reading the shape first report it.
bad = uint8 (1:30);
expect_error (@() __occt__ ('translate', 'c', bad), "__occt__: too few arguments for 'translate'.");
expect_error (@() __occt__ ('count', 'c', bad), "__occt__: too few arguments for 'count'.");
expect_error (@() __occt__ ('rotate', 'c', bad, 90, [0 0 1]), "__occt__: too few arguments for 'rotate'.");
expect_error (@() __occt__ ('bbox', 'c', bad), 'c: shape data is not an Open CASCADE shape.');

% Open CASCADE failures under the caller's name.
expect_error (@() __occt__ ('rotate', 'solid.Shape.rotate', b, 90, [0 0 0], [0 0 0]), ...
  'solid.Shape.rotate: Open CASCADE failed: gp_Dir() - input vector has zero norm (Standard_ConstructionError).');
% A direction with a NaN or infinite entry, or too long to square, is no
% direction either: every command that reads one refuses it as zero.
zeronorm = 'c: Open CASCADE failed: gp_Dir() - input vector has zero norm (Standard_ConstructionError).';
frame = [0 0 0.5; 1 0 0; 0 1 0; 0 0 1];
region = struct ('frame', [0 0 0; 1 0 0; 0 1 0; 0 0 1], ...
                 'outline', polypath ([0 0; 1 0; 1 1; 0 1]), 'holes', {{}});
for d = {[0 0 0], [NaN 0 0], [0 NaN 1], [Inf 0 0], [0 -Inf 0], [1 0 Inf], [1e300 1 0]}
  expect_error (@() __occt__ ('rotate', 'c', b, 90, d{1}, [0 0 0]), zeronorm);
  expect_error (@() __occt__ ('mirror', 'c', b, d{1}, [0 0 0]), zeronorm);
  % The x axis and the normal of a frame; the commands that write regions
  % in a frame say which row is at fault.
  for r = {2, "the frame's x axis must be a finite direction, not zero."; ...
           4, "the frame's normal must be a finite direction, not zero."}'
    f = frame;
    f(r{1},:) = d{1};
    expect_error (@() __occt__ ('place', 'c', b, f), zeronorm);
    for cmd = {{'section', b, f}, {'projection', b, f}, {'offset2d', region, 1, 1, f}}
      expect_error (@() __occt__ (cmd{1}{1}, 'c', cmd{1}{2:end}), ['c: ' r{2}]);
    end
  end
end
along = "c: the frame's x axis must not lie along its normal.";
expect_error (@() __occt__ ('section', 'c', b, [0 0 0; 0 0 2; 0 1 0; 0 0 1]), along);
expect_error (@() __occt__ ('projection', 'c', b, [0 0 0; 0 0 -1; 0 1 0; 0 0 1]), along);
expect_error (@() __occt__ ('bbox', 'bb', []), ...
  'bb: the shape has no geometry to bound.');
% Empty shape data holds nothing at fault, as the other reports take it.
for e = {[], uint8([])}
  assert (isequal (__occt__ ('valid', 'v', e{1}), true));
end
% A foreign text is never a format.
expect_error (@() __occt__ ('bbox', '%s%s%n', []), ...
  '%s%s%n: the shape has no geometry to bound.');

% After failures the session and the next command are fine.
assert (1/0, Inf);
assert (__occt__ ('count', 'c', b, 'face'), 6);

% version ignores extra arguments and reports the installed library.
v = __occt__ ('version', 'c', 1, 2, 3);
assert (ischar (v) && rows (v) == 1);
assert (! isempty (regexp (v, '^\d+\.\d+\.\d+$', 'once')));
assert (! strcmp (v, '8.0.1'));

% The help text, byte for byte in length and form.
% Octave strips the 15-byte texinfo marker line from what it returns.
[h, format] = get_help_text ('__occt__');
assert (format, 'texinfo');
assert (numel (h), 516 - 15);
head = "\n @deftypefn {} {@var{out} =} __occt__ (@var{cmd}, @var{caller}, @dots{})\n\n\nRun one Open CASCADE operation.  \n\n";
assert (h(1:numel (head)), head);
assert (h(end-14:end), "\n@end deftypefn");
