% Damaged STEP files (data/step/, each written by "writestep" and then
% edited) end promptly with the reading error in an Octave of their own:
% instances that refer to themselves or to each other, also through a
% number 2^32 too large, which Open CASCADE takes modulo 2^32, and a chain
% of 200,000 oriented edges (Open CASCADE recursed until the stack ran
% out), a coordinate of 1.E400 or 1.E200 and a NAN (shape healing ran for
% ever, deaf to SIGTERM), and a syntax error beside a doubled instance
% name, on which the parser hung in memory that an earlier good read had
% left behind, so that row reads a good file before each try. A crash or
% a hang fails the row instead of this script.
build = fileparts (which ('__occt__'));
data = [fileparts(mfilename ('fullpath')) '/data/step/'];
good = 'b = __occt__ (''box'', ''c'', 1, 2, 3); g = [tempname() ''.step'']; __occt__ (''writestep'', ''c'', b, g, ''g'', [], {}); __occt__ (''readstep'', ''c'', g); delete (g);';
% The chain takes the place of the edge that refers to itself.
[d, cleanup] = scratchdir ();
n = 200000;
links = sprintf ("#%d = ORIENTED_EDGE('',*,*,#%d,.T.);\n", [1:n; 2:n+1] + 1e7);
last = sprintf ("#%d = EDGE_CURVE('',#22,#142,#144,.T.);\nENDSEC;\nEND-ISO", 1e7 + n + 1);
text = strrep (fileread ([data 'selfref_wrap32.step']), '#4294967459', '#10000001');
chain = fullfile (d, 'chain.step');
fid = fopen (chain, 'w');
fputs (fid, strrep (text, "ENDSEC;\nEND-ISO", [links last]));
fclose (fid);
table = {
  'selfref_oriented_edge', ''
  'cycle2_oriented_edge', ''
  'selfref_surface_curve', ''
  'selfref_wrap32', ''
  chain, ''
  'inf_point_hang', ''
  'huge_centre', ''
  'nan_point', ''
  'asm_hang_min1', good
};
calls = {'__occt__ (''readstep'', ''c'', f);', '__occt__ (''readassembly'', ''c'', f, ''r'');'};
bad = {};
for i = 1:rows (table)
  f = table{i, 1};
  if (! exist (f, 'file'))
    f = [data f '.step'];
  end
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
