% The write command's arguments and options: every refusal with its exact
% message, and the accepted spellings.
[dir, cleanup] = scratchdir ();
f = fullfile (dir, 'a.dxf');
p = geom.Polyline ([0 0 0; 1 0 0; 1 1 0]);
q = geom.Polyline ([0 0 0; 2 0 0]);
s = geom.Spline ([0 0; 1 1; 2 0]);
pa = geom.Path ([0 0; 1 0; 1 1]);
r = geom.Region (geom.Path ([0 0; 1 0; 1 1], 'Closed', true));
dr = line (draw.Drawing ('top'), [0 0], [1 1]);
dw = 'draw.Drawing.write';
cmsg = 'C must be a cell array of geom.Polyline, geom.Spline, geom.Path and geom.Region objects.';
n = '__dxf__: invalid number of input arguments.';

% Each row: the arguments after "write", the caller and the message after
% "<caller>: " (or, starting with __dxf__, the whole message).
cases = {
  {},                                            '',     n;
  {f, {p}, {}},                                  '',     n;
  {f, {p}, {}, 'geom.write', 1},                 '',     n;
  {5, {p}, {}},                                  'geom.write', 'FILE must be a non-empty character vector.';
  {'', {p}, {}},                                 'geom.write', 'FILE must be a non-empty character vector.';
  {['a.dxf'; 'b.dxf'], {p}, {}},                 'geom.write', 'FILE must be a non-empty character vector.';
  {{f}, {p}, {}},                                'geom.write', 'FILE must be a non-empty character vector.';
  {'dxf', {p}, {}},                              'geom.write', 'FILE must end in .dxf.';
  {[f '.txt'], {p}, {}},                         'geom.write', 'FILE must end in .dxf.';
  {f(1:end-1), {p}, {}},                         'geom.write', 'FILE must end in .dxf.';
  {f, p, {}},                                    'geom.write', cmsg;
  {f, {p, 5}, {}},                               'geom.write', cmsg;
  {f, {p, struct()}, {}},                        'geom.Polyline.write', 'invalid object.';
  {f, {p}, {'Layer'}},                           'geom.write', 'Name/Value arguments must come in pairs.';
  {f, {p}, {'Bogus', 1, 'x'}},                   'geom.write', 'Name/Value arguments must come in pairs.';
  {f, {p}, {5, 1}},                              'geom.write', 'option names must be character vectors.';
  {f, {p}, {'', 1}},                             'geom.write', 'option names must be character vectors.';
  {f, {p}, {['ab'; 'cd'], 1}},                   'geom.write', 'option names must be character vectors.';
  {f, {p}, {'Color', 1}},                        'geom.write', 'unknown option ''Color''.';
  {f, {p}, {'Layer', 'a', 'bLoCkS', 'expand'}},  'geom.write', 'unknown option ''bLoCkS''.';
  {f, {p}, {'Dimensions', 'explode'}},           'geom.write', 'unknown option ''Dimensions''.';
  {f, {p}, {'DimScale', 2}},                     'geom.write', 'unknown option ''DimScale''.';
  {f, {r}, {'Fill', true}},                      'geom.Polyline.write', 'unknown option ''Fill''.';
  {f, {p}, {'Version', 'R14'}},                  'geom.write', 'Version must be ''R2000'' or ''R12''.';
  {f, {p}, {'Version', 12}},                     'geom.write', 'Version must be ''R2000'' or ''R12''.';
  {f, {p}, {'Version', {'R12'}}},                'geom.write', 'Version must be ''R2000'' or ''R12''.';
  {f, {p}, {'Fill', 1}},                         'geom.write', 'Fill must be true or false.';
  {f, {p}, {'Fill', [true true]}},               'geom.Region.write', 'Fill must be true or false.';
  {f, {p}, {'Fill', 'true'}},                    'geom.write', 'Fill must be true or false.';
  {f, {s}, {'Version', 'R12'}},                  'geom.write', 'R12 cannot hold a spline.';
  {f, {p, pa}, {'Version', 'r12'}},              'geom.write', 'R12 cannot hold a path.';
  {f, {r, p}, {'Version', 'R12'}},               'geom.write', 'R12 cannot hold a region.';
  % Under geom.write a value may be a cell of one per object.
  {f, {p, q}, {'Layer', 5}},                     'geom.write', 'Layer must be a non-empty character vector or a cell array of one per object.';
  {f, {p, q}, {'Layer', ''}},                    'geom.write', 'Layer must be a non-empty character vector or a cell array of one per object.';
  {f, {p, q}, {'Layer', {'a'}}},                 'geom.write', 'Layer must be a non-empty character vector or a cell array of one per object.';
  {f, {p, q}, {'Layer', {'a', 5}}},              'geom.write', 'Layer must be a non-empty character vector or a cell array of one per object.';
  {f, {p, q}, {'Layer', {'a'; 'b'; 'c'}}},       'geom.write', 'Layer must be a non-empty character vector or a cell array of one per object.';
  {f, {p, q}, {'Layer', {'a', 'b'}}},            'geom.Polyline.write', 'Layer must be a non-empty character vector.';
  {f, {p}, {'Layer', 5}},                        'geom.Polyline.write', 'Layer must be a non-empty character vector.';
  {f, {p, q}, {'Linetype', {'a', ''}}},          'geom.write', 'Linetype must be a non-empty character vector or a cell array of one per object.';
  {f, {p}, {'linetype', {'DASHED'}}},            'geom.Path.write', 'Linetype must be a non-empty character vector.';
  {f, {p, q}, {'Colour', {7, 0}}},               'geom.write', 'Colour must be an integer from 1 to 256 or a cell array of one per object.';
  {f, {p}, {'Colour', {7}}},                     'geom.Spline.write', 'Colour must be an integer from 1 to 256.';
  % A drawing has options of its own and none of the objects'.
  {f, {dr, dr}, {}},                             dw,     'invalid object.';
  {f, {dr, p}, {}},                              'geom.write', cmsg;
  {f, {dr}, {'Layer', 'a'}},                     dw,     'unknown option ''Layer''.';
  {f, {dr}, {'Linetype', 'DASHED'}},             dw,     'unknown option ''Linetype''.';
  {f, {dr}, {'Colour', 7}},                      dw,     'unknown option ''Colour''.';
  {f, {dr}, {'Fill', true}},                     dw,     'unknown option ''Fill''.';
  {f, {dr}, {'Blocks', 'inline'}},               dw,     'Blocks must be ''reference'' or ''expand''.';
  {f, {dr}, {'Blocks', {'expand'}}},             dw,     'Blocks must be ''reference'' or ''expand''.';
  {f, {dr}, {'Blocks', 1}},                      dw,     'Blocks must be ''reference'' or ''expand''.';
  {f, {dr}, {'Dimensions', 'exploded'}},         dw,     'Dimensions must be ''associative'' or ''explode''.';
  {f, {dr}, {'dimensions', ''}},                 dw,     'Dimensions must be ''associative'' or ''explode''.';
  {f, {dr}, {'Version', 'R13'}},                 dw,     'Version must be ''R2000'' or ''R12''.';
  {f, {dr}, {'LTScale', 0}},                     dw,     'LTScale must be a positive finite scalar.';
  {f, {dr}, {'DimScale', 0}},                    dw,     'DimScale must be a positive finite scalar.';
  {f, {dr}, {'DimScale', NaN}},                  dw,     'DimScale must be a positive finite scalar.';
  {f, {dr}, {'DimScale', [1 2]}},                dw,     'DimScale must be a positive finite scalar.';
  {f, {dr}, {'DimScale', '2'}},                  dw,     'DimScale must be a positive finite scalar.';
  {f, {dr}, {'DimScale', -Inf}},                 dw,     'DimScale must be a positive finite scalar.';
};
for k = 1:rows (cases)
  args = cases{k, 1};
  if (isempty (cases{k, 2}))
    want = cases{k, 3};
    got = errmsg (@() __dxf__ ('write', args{:}));
  else
    want = [cases{k, 2} ': ' cases{k, 3}];
    got = errmsg (@() __dxf__ ('write', args{:}, cases{k, 2}));
  end
  assert (got, want, sprintf ('row %d', k));
end
assert (! exist (f, 'file'), 'a refused call wrote a file');

% Number checks: every refused value, then the accepted ones.
bad = {0, -1, Inf, NaN, [1 2], '2', true, 1+1i, []};
for k = 1:numel (bad)
  for o = {'LTScale'}
    expect_error (@() __dxf__ ('write', f, {p}, {o{1}, bad{k}}, 'geom.write'), ...
                  'geom.write: LTScale must be a positive finite scalar.');
  end
end
bad = {0, 257, 2.5, NaN, Inf, true, [1 2], '7', 7+1i, [], int8(-3)};
for k = 1:numel (bad)
  expect_error (@() __dxf__ ('write', f, {p}, {'Colour', bad{k}}, 'geom.Polyline.write'), ...
                'geom.Polyline.write: Colour must be an integer from 1 to 256.');
end

% An OPTS that is not a cell fails in Octave's own conversion.
errmsg (@() __dxf__ ('write', f, {p}, 5, 'geom.write'));

% Accepted: names in any case, the same option twice (the last wins),
% colours as any whole number type, Fill under both of its callers.
function layers = written (f)
  ents = write_records (f, 'ENTITIES');
  layers = arrayfun (@(e) write_text (e, 8){1}, ents, 'UniformOutput', false);
end
for name = {'layer', 'LAYER', 'Layer'}
  __dxf__ ('write', f, {p}, {name{1}, 'walls'}, 'geom.Polyline.write');
  assert (written (f), {'walls'});
end
__dxf__ ('write', f, {p, q}, {'Layer', {'a', 'b'}, 'Colour', {int8(7), 256}}, 'geom.write');
assert (written (f), {'a', 'b'});
e = write_records (f, 'ENTITIES');
assert ({write_value(e(1), 62), write_value(e(2), 62)}, {7, zeros(1, 0)});
__dxf__ ('write', f, {p}, {'Colour', uint16(256), 'Colour', 7, 'layer', 'x', 'Layer', 'y'}, 'geom.write');
e = write_records (f, 'ENTITIES');
assert ({write_value(e, 62), write_text(e, 8)}, {7, {'y'}});
__dxf__ ('write', f, {p}, {'Version', 'r12', 'Version', 'R2000'}, 'geom.write');
[c, v] = write_groups (f);
assert (v{find (strcmp (v, '$ACADVER')) + 1}, 'AC1015');
__dxf__ ('write', f, {p}, {'VERSION', 'r12', 'ltscale', int32(3)}, 'geom.write');
[c, v] = write_groups (f);
assert (v([find(strcmp (v, '$ACADVER')), find(strcmp (v, '$LTSCALE'))] + 1), {'AC1009', '3.0'});
for caller = {'geom.write', 'geom.Region.write'}
  __dxf__ ('write', f, {r}, {'Fill', true}, caller{1});
  assert ({write_records(f, 'ENTITIES').type}, {'LWPOLYLINE', 'HATCH'});
end
% A drawing's options in any case: Blocks, Dimensions, DimScale, and Fill
% under geom.write, where it changes nothing.
dm = block (dim (dr, [0 0], [4 0], 1, 'horizontal', ''), 'B', dr);
drawcalls ('reset');
__dxf__ ('write', f, {dm}, {'BLOCKS', 'Expand', 'dimensions', 'EXPLODE', 'dimscale', int8(3), ...
                            'Version', 'R12', 'LTSCALE', 2}, dw);
assert ({drawcalls().name}, {'expand', '__ornament__'});
assert (drawcalls()(2).args, {2, 3});
assert ({write_records(f, 'ENTITIES').type}, {'LINE', 'LINE', 'LINE', 'LINE', 'LINE', 'LINE', 'TEXT'});
__dxf__ ('write', f, {dm}, {'Blocks', 'reference', 'Dimensions', 'associative', 'Fill', true}, 'geom.write');
assert ({write_records(f, 'ENTITIES').type}, {'LINE', 'DIMENSION'});
drawcalls ('reset');
% An empty C, and a cell of no layers for no objects.
__dxf__ ('write', f, {}, {'Layer', {}}, 'geom.write');
assert (isempty (write_records (f, 'ENTITIES')));
