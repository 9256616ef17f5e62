% The one catch rule as Octave sees it, run by a test module that throws on
% demand inside it.
addpath (getenv ('TESTMODULES'));

% Foreign exceptions become one error under the caller's name; a text never
% acts as a format; an empty caller gives way to the plug-in's name.
%  KIND       TEXT               CALLER       STYLE     NOBODY      message
cases = {
  'std',      'disk full',       'solid.box', 'worded', '',         'solid.box: unexpected failure: disk full.';
  'other',    '',                'solid.box', 'worded', '',         'solid.box: unexpected failure.';
  'std',      'disk full',       'geom.write', 'plain', '__dxf__',  'geom.write: disk full';
  'other',    '',                'geom.write', 'plain', '__dxf__',  'geom.write: unexpected failure.';
  'std',      'disk full',       '',          'worded', '__mesh__', '__mesh__: unexpected failure: disk full.';
  'other',    '',                '',          'worded', '__mesh__', '__mesh__: unexpected failure.';
  'std',      'disk full',       '',          'plain',  '__dxf__',  '__dxf__: disk full';
  'std',      '%s %d %n 100%',   '%s%n',      'worded', '',         '%s%n: unexpected failure: %s %d %n 100%.';
  'std',      '%s %d %n 100%',   '%s%n',      'plain',  '',         '%s%n: %s %d %n 100%';
  'late',     'set.later',       'first',     'worded', '',         'set.later: unexpected failure: late.';
  % A failure carries its finished message; Octave's own errors pass as they are.
  'failure',  'solid.box: LENGTH must be positive.', 'x', 'worded', 'y', 'solid.box: LENGTH must be positive.';
  'failure',  '100% %s',         '',          'plain',  '__dxf__',  '100% %s';
  'error',    "inner: Octave's own", 'x',     'worded', 'y',        "inner: Octave's own";
  'alloc',    '',                'x',         'worded', 'y',        "out of memory or dimension too large for Octave's index type";
};
for k = 1:rows (cases)
  got = errmsg (@() __octcaught__ (cases{k, 1:5}));
  if (! strcmp (got, cases{k, 6}))
    error ('row %d: expected "%s", got "%s"', k, cases{k, 6}, got);
  end
end

% Octave's interrupt and exit, thrown by Octave's own libraries, leave the
% rule unchanged: caught by type across the module's boundary.
[what, detail] = __octcaught__ ('interrupt', '', 'x', 'worded', 'y');
assert ({what, detail}, {'interrupt', ''});
[what, detail] = __octcaught__ ('exit', '', 'x', 'worded', 'y');
assert ({what, detail}, {'exit', 3});
[what, detail] = __octcaught__ ('error', 'inner: kept', 'x', 'worded', 'y');
assert ({what, detail}, {'error', 'inner: kept'});

% The session goes on normally.
assert (errmsg (@() __octcaught__ ('other', '', 'again', 'worded', '')), ...
        'again: unexpected failure.');
