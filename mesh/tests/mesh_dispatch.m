% The entry of __mesh__: argument counts, command words, the alive command
% and the help text.
usage = errmsg (@() __mesh__ ());
assert (strncmp (usage, 'Invalid call to __mesh__', 24));
wrong = {{'read'}, {'read', 'c', 'f', 0}, {'read', 'c', 'f', 0, 'stl', 1}, ...
         {'write', 'c', 'f', 1, 2, 3, 4, 'stl'}, ...
         {'write', 'c', 'f', 1, 2, 3, 4, 'stl', true, 1}, ...
         {'write3mf', 'c', 'f', {}, {}, {}, {}}, {'write3mf', 'c', 'f', {}, {}, {}, {}, {}, 1}, ...
         {'read3mftree', 'c', 'f'}, {'read3mftree', 'c', 'f', 'r', 1}, ...
         {'alive', 'c'}, {'alive', 'c', 1, 2}, ...
         {'section', 'c', 1, 2}, {'hull', 'c', 1}, {'crossings', 'c', [0 0; 1 1]}};
for k = 1:numel (wrong)
  assert (strcmp (errmsg (@() __mesh__ (wrong{k}{:})), usage), ...
          'no usage error for %s with %d arguments', wrong{k}{1}, numel (wrong{k}));
end

% Words are exact and case-sensitive; the message names the plug-in.
expect_error (@() __mesh__ ('Read', 'c', 'f', 0, 'stl'), "__mesh__: unknown command 'Read'.");
expect_error (@() __mesh__ ('', 'c'), "__mesh__: unknown command ''.");
expect_error (@() __mesh__ ('%s%n', 'c'), "__mesh__: unknown command '%s%n'.");
% An unknown word is reported before its argument count is looked at.
expect_error (@() __mesh__ ('reads', 'c'), "__mesh__: unknown command 'reads'.");

expect_error (@() __mesh__ ('alive', 'polymesh.Mesh.alive', 1), ...
              'polymesh.Mesh.alive: the alive command is for Windows only.');
% The caller is never a format.
expect_error (@() __mesh__ ('alive', '%s%d%n', []), ...
              '%s%d%n: the alive command is for Windows only.');

% The session is fine after the errors.
assert (rows (__mesh__ ('read', 'c', fullfile (pwd, 'data', 'numpystl-plate.stl'), 0, 'stl')) > 0);

[h, format] = get_help_text ('__mesh__');
assert (format, 'texinfo');
% Octave strips the marker line "-*- texinfo -*-\n".
assert (h, "\n@deftypefn {} {@dots{} =} __mesh__ (@var{cmd}, @var{caller}, @dots{})\nUndocumented internal function.\n@end deftypefn");
