% The guard around every command, run through the plug-in's own dispatch by
% a test module whose commands throw what a command might.
addpath (fullfile (fileparts (which ('__dxf__')), 'tests'));

% What leaves the guard, caught before Octave sees it: Octave's own
% exceptions and bad_alloc unchanged, everything else one Octave error.
cases = {
  {'alloc'},                  'bad_alloc', '';
  {'interrupt'},              'interrupt', '';
  {'octave'},                 'error', 'inner: Octave''s own';
  {'failure'},                'error', ': a text or name holds a line break or another control character, which DXF cannot store.';
  {'length', 'geom.write'},   'error', 'geom.write: vector::_M_default_append';
  {'length'},                 'error', '__dxf__: vector::_M_default_append';
  {'length', ''},             'error', '__dxf__: vector::_M_default_append';
  {'foreign'},                'error', '__dxf__: unexpected failure.';
  {'nothing', 'c'},           'nothing', '';
};
for k = 1:rows (cases)
  [what, text] = __dxftest__ ('probe', cases{k, 1}{:});
  assert ({what, text}, cases(k, 2:3), sprintf ('row %d', k));
end

% The same as Octave sees them.
expect_error (@() __dxftest__ ('length', 'geom.write'), 'geom.write: vector::_M_default_append');
expect_error (@() __dxftest__ ('length', '%s%n'), '%s%n: vector::_M_default_append');
expect_error (@() __dxftest__ ('alloc'), "out of memory or dimension too large for Octave's index type");
expect_error (@() __dxftest__ ('octave'), "inner: Octave's own");

% Every call starts with an empty caller name, also after a failed call.
__dxftest__ ('nothing', 'geom.write');
expect_error (@() __dxftest__ ('length'), '__dxf__: vector::_M_default_append');
try
  __dxftest__ ('length', 'geom.write');
end
expect_error (@() __dxftest__ ('length'), '__dxf__: vector::_M_default_append');

% The session goes on normally.
assert (1/0, Inf);
assert (__dxftest__ ('probe', 'nothing', 'x'), 'nothing');
