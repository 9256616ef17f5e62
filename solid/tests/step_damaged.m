% Damaged STEP files (data/step/, each written by "writestep" and then
% edited) end promptly with the reading error in an Octave of their own:
% instances that refer to themselves or to each other (Open CASCADE
% recursed until the stack ran out), a coordinate of 1.E400 (shape healing
% ran for minutes, deaf to SIGTERM), and a syntax error beside a doubled
% instance name, on which the parser hung in memory that an earlier good
% read had left behind, so that row reads a good file before each try.
% A crash or a hang fails the row instead of this script.
build = fileparts (which ('__occt__'));
data = [fileparts(mfilename ('fullpath')) '/data/step/'];
good = 'b = __occt__ (''box'', ''c'', 1, 2, 3); g = [tempname() ''.step'']; __occt__ (''writestep'', ''c'', b, g, ''g'', [], {}); __occt__ (''readstep'', ''c'', g); delete (g);';
table = {
  'selfref_oriented_edge', ''
  'cycle2_oriented_edge', ''
  'selfref_surface_curve', ''
  'inf_point_hang', ''
  'asm_hang_min1', good
};
calls = {'__occt__ (''readstep'', ''c'', f);', '__occt__ (''readassembly'', ''c'', f, ''r'');'};
bad = {};
for i = 1:rows (table)
  f = [data table{i, 1} '.step'];
  for c = 1:numel (calls)
    % Five tries in one Octave: the parser's hang depended on what the
    % heap held.
    try1 = sprintf ('%s try, %s disp (''no error''); catch e, disp (e.message); end,', table{i, 2}, calls{c});
    code = sprintf ('addpath (''%s''); f = ''%s''; for k = 1:5, %s end, disp (''alive'');', build, f, try1);
    script = [tempname() '.m'];
    fid = fopen (script, 'w'); fputs (fid, code); fclose (fid);
    % The hang ignored SIGTERM: KILL follows.
    [status, out] = system (sprintf ('ulimit -v 1500000; timeout -k 5 60 octave-cli -q --norc --no-history %s 2>&1', script));
    delete (script);
    msg = sprintf ('c: cannot read ''%s'' as a STEP file.\n', f);
    want = [repmat(msg, 1, 5) sprintf('alive\n')];
    if (status != 0 || ! strcmp (out, want))
      bad{end+1} = sprintf ('%s, call %d (status %d): %s', table{i, 1}, c, status, out);
    end
  end
end
if (! isempty (bad))
  error ('%s\n', bad{:});
end
