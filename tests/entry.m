% The one entry of the four plug-ins: a command word or caller name that is
% not a character row is refused alike, before anything is converted and
% without a warning about a conversion; a character row, empty or not, is
% taken as it is.
bad = {1, {'c'}, ['ab'; 'cd'], int8(99), true, []};
calls = {
  % plug-in        the call with X where the word or caller stands
  '__occt__',     @(x) __occt__ (x, 'c');
  '__occt__',     @(x) __occt__ ('box', x, 1, 1, 1);
  '__occt__',     @(x) __occt__ ('nosuchword', x);
  '__mesh__',     @(x) __mesh__ (x, 'c');
  '__mesh__',     @(x) __mesh__ ('fit', x, [0 0; 1 0; 1 1], false, 1, 0.1, 0.5, 1);
  '__mesh__',     @(x) __mesh__ ('alive', x, 1);
  '__dxf__',      @(x) __dxf__ (x);
  '__dxf__',      @(x) __dxf__ (x, 'a.dxf', 'c');
  '__dxf__',      @(x) __dxf__ ('readgeom', 'a.dxf', x);
  '__dxf__',      @(x) __dxf__ ('write', 'a.dxf', {}, struct (), x);
  '__glyphcut__', @(x) __glyphcut__ (x, 'A', 'DejaVu Sans', 0, 10, true);
};
for k = 1:rows (calls)
  for b = 1:numel (bad)
    lastwarn ('');
    expect_error (@() calls{k, 2} (bad{b}), [calls{k, 1} ': invalid number of input arguments.']);
    assert (lastwarn (), '', sprintf ('row %d, bad value %d', k, b));
  end
end

% The same calls with a caller that is a character row reach the command,
% whose own message begins with that caller.
good = {'geom.write', "solid.box", '', '%s%n'};
for g = 1:numel (good)
  c = good{g};
  expect_error (@() __occt__ ('volume', c, uint8 ([1 2 3]), 1e-9), [c ': shape data is not an Open CASCADE shape.']);
  expect_error (@() __mesh__ ('alive', c, 1), [c ': the alive command is for Windows only.']);
  expect_error (@() __dxf__ ('readgeom', 5, c), [c ': FILE must be a non-empty character vector.']);
  expect_error (@() __glyphcut__ (c, 'A', 'No Such Font Anywhere', 0, 10, true), ...
                [c ': the font ''No Such Font Anywhere'' is not installed.']);
end

% What tells the plug-ins apart stays: the count of a call and the word.
expect_error (@() __occt__ ('box', 'c'), "__occt__: too few arguments for 'box'.");
expect_error (@() __occt__ ('c'), '__occt__: invalid number of input arguments.');
assert (strncmp (errmsg (@() __mesh__ ('alive', 'c')), 'Invalid call to __mesh__.', 25));
assert (strncmp (errmsg (@() __glyphcut__ ('c', 'A')), 'Invalid call to __glyphcut__.', 29));
expect_error (@() __dxf__ ('readgeom', 'a.dxf'), '__dxf__: invalid number of input arguments.');
expect_error (@() __mesh__ ('Read', 'c'), "__mesh__: unknown command 'Read'.");
disp ('done');
