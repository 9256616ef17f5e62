% Drawings that lack what the writer reads, numbers that do not fit an
% integer, and blocks that share nested blocks: refused under the caller's
% name with the old file left as it was, written as by layer, and walked
% once per block name.
[dir, cleanup] = scratchdir ();
f = fullfile (dir, 'old.dxf');
who = 'draw.Drawing.write';
fid = fopen (f, 'w');
fputs (fid, "old\r\n");
fclose (fid);
drawcalls ('reset');
function d = holding (varargin)
  d = draw.Drawing ('t');
  d.Entities = struct (varargin{:});
end
function d = defined (def)
  % A drawing of one dimension whose __ornament__ gives this definition.
  d = dim (draw.Drawing ('t'), [0 0], [1 0], 1, 'horizontal', '');
  drawcalls ('reset');
  drawcalls ('give', '__ornament__', 1, {line(draw.Drawing ('g'), [0 0], [1 0]), def});
end
function d = ornamented (gdef)
  d = dim (draw.Drawing ('t'), [0 0], [1 0], 1, 'horizontal', '');
  drawcalls ('reset');
  drawcalls ('give', '__ornament__', 1, gdef);
end
lw = {'lineweight', []};
sp = geom.Spline ([0 0; 1 1; 2 0]);
sixrows = zeros (6, 2);
defmsg = 'the definition of dimension entity 1 must be a struct of pts (six points of x and y), angles, text and rotation.';
layersmsg = 'a drawing''s Layers must be a struct array of name (a character vector), colour, linetype, lineweight, visible and plot.';
blocksmsg = 'a drawing''s Blocks must be a struct array of name (a character vector) and drawing (a draw.Drawing).';
nfmsg = 'a coordinate or another number is NaN or infinite, which DXF cannot store.';
good = struct ('name', 'A', 'colour', 7, 'linetype', 'CONTINUOUS', 'lineweight', [], 'visible', true, 'plot', true);
nolayer = rmfield (good, 'plot');
badname = setfield (good, 'name', 5);
% Each row: a function making the drawing, and the message after the caller.
cases = {
  @() holding ('type', 'line', 'pts', [0 0], lw{:}),               'drawing entity 1 (line) needs two points.'
  @() holding ('type', 'line', 'pts', [0; 1], lw{:}),              'drawing entity 1 (line) needs two points.'
  @() holding ('type', {'point', 'line'}, 'pts', {[0 0], [0 0 0]}, lw{:}), 'drawing entity 2 (line) needs two points.'
  @() holding ('type', 'point', lw{:}),                            'drawing entity 1 (point) needs a point.'
  @() holding ('type', 'point', 'pts', [], lw{:}),                 'drawing entity 1 (point) needs a point.'
  @() holding ('type', 'insert', 'block', 'A', 'pts', 'ab', lw{:}), 'drawing entity 1 (insert) needs a point.'
  @() holding ('type', 'circle', 'pts', 7, lw{:}),                 'drawing entity 1 (circle) needs a point.'
  @() holding ('type', 'text', 'pts', zeros (0, 2), lw{:}),        'drawing entity 1 (text) needs a point.'
  @() holding ('type', 'arc', 'pts', [0 0], 'angles', 30, lw{:}),  'drawing entity 1 (arc) needs two angles.'
  @() holding ('type', 'arc', 'pts', [0 0], lw{:}),                'drawing entity 1 (arc) needs two angles.'
  @() holding ('type', 'ellipse', 'pts', [0 0], 'radius', 2, lw{:}), 'drawing entity 1 (ellipse) needs two radii.'
  @() holding ('type', 'ellipse', 'radius', [2 1], lw{:}),         'drawing entity 1 (ellipse) needs a point.'
  @() holding ('type', 'polyline', 'pts', [0; 1; 2], lw{:}),       'drawing entity 1 (polyline) needs points of x and y.'
  @() holding ('type', 'spline', lw{:}),                           'drawing entity 1 (spline) needs a geom.Spline shape.'
  @() holding ('type', 'path', 'shape', sp, lw{:}),                'drawing entity 1 (path) needs a geom.Path shape.'
  @() holding ('type', 'hatch', 'shape', [], lw{:}),               'drawing entity 1 (hatch) needs a geom.Region shape.'
  @() holding ('type', 'line', 'pts', [0 0; 1 1]),                 'a drawing''s Entities must be a struct array with a lineweight field.'
  @() holding ('type', {}),                                        'a drawing''s Entities must be a struct array with a lineweight field.'
  @() setfield (draw.Drawing ('t'), 'Entities', 5),                'a drawing''s Entities must be a struct array with a lineweight field.'
  @() block (draw.Drawing ('t'), 'B', holding ('type', 'line', 'pts', [0 0], lw{:})), 'drawing entity 1 (line) needs two points.'
  % Dimension definitions.
  @() defined (struct ('pts', zeros (5, 2), 'angles', 0, 'text', '', 'rotation', 0)), defmsg
  @() defined (struct ('pts', zeros (6, 1), 'angles', 0, 'text', '', 'rotation', 0)), defmsg
  @() defined (struct ('pts', sixrows, 'angles', 0, 'text', '')),                    defmsg
  @() defined (struct ('pts', sixrows, 'text', '', 'rotation', 0)),                  defmsg
  @() defined (struct ('pts', sixrows, 'angles', NaN, 'text', '', 'rotation', 0)),   defmsg
  @() defined (struct ('pts', sixrows, 'angles', Inf, 'text', '', 'rotation', 0)),   defmsg
  @() defined (struct ('pts', sixrows, 'angles', [], 'text', '', 'rotation', 0)),    defmsg
  @() defined (struct ('pts', sixrows, 'angles', 0, 'text', 5, 'rotation', 0)),      defmsg
  @() defined (struct ('pts', {}, 'angles', {}, 'text', {}, 'rotation', {})),        'graphics'
  @() defined ({sixrows, 0, '', 0}),                                                 defmsg
  @() defined (7),                                                                   defmsg
  % What __ornament__ gives instead of graphics, and dimensions inside them.
  @() defined ([]),                                                                  'graphics'
  @() ornamented ({5, []}),                                                          'the graphics of dimension entity 1 are not a draw.Drawing.'
  @() ornamented ({dim(draw.Drawing ('g'), [0 0], [1 0], 1, 'horizontal', ''), []}), 'the graphics of a dimension hold another dimension.'
  % Numbers DXF cannot store, on an entity and inside a block.
  @() line (draw.Drawing ('t'), [0 0], [NaN 1]),                   nfmsg
  @() circle (draw.Drawing ('t'), [0 0], Inf),                     nfmsg
  @() text (draw.Drawing ('t'), [0 0], 'a', NaN, 0),               nfmsg
  @() block (draw.Drawing ('t'), 'B', line (draw.Drawing ('B'), [0 0], [-Inf 0])), nfmsg
  % Layers and blocks.
  @() setfield (draw.Drawing ('t'), 'Layers', nolayer),            layersmsg
  @() setfield (draw.Drawing ('t'), 'Layers', badname),            layersmsg
  @() setfield (draw.Drawing ('t'), 'Layers', setfield (good, 'name', '')), layersmsg
  @() setfield (draw.Drawing ('t'), 'Layers', {good}),             layersmsg
  @() setfield (draw.Drawing ('t'), 'Blocks', struct ('name', 'A')), blocksmsg
  @() setfield (draw.Drawing ('t'), 'Blocks', struct ('name', '', 'drawing', draw.Drawing ('A'))), blocksmsg
  @() setfield (draw.Drawing ('t'), 'Blocks', struct ('name', 'A', 'drawing', 5)), blocksmsg
  @() setfield (draw.Drawing ('t'), 'Blocks', struct ('name', {{'A'}}, 'drawing', draw.Drawing ('A'))), blocksmsg
};
for k = 1:rows (cases)
  if (strcmp (cases{k, 2}, 'graphics'))
    % Refused nothing: an empty definition gives the graphics alone.
    __dxf__ ('write', fullfile (dir, 'new.dxf'), {cases{k, 1}()}, {}, who);
    e = write_records (fullfile (dir, 'new.dxf'), 'ENTITIES');
    assert ({e.type}, {'LINE'}, sprintf ('case %d', k));
    continue;
  end
  got = errmsg (@() __dxf__ ('write', f, {cases{k, 1}()}, {}, who));
  assert (strcmp (got, [who ': ' cases{k, 2}]), 'case %d: %s', k, got);
end
assert (fileread (f), "old\r\n", 'a refused drawing changed the file');

% Colours and lineweights that fit no integer: by layer, written as 256
% and -1 (neither written on an entity); an infinite lineweight takes the
% nearest end of the table.
values = {
  NaN,    [],  NaN,  []
  Inf,    [],  Inf,  211
  -Inf,   [],  -Inf, 0
  1e10,   [],  1e10, 211
  -1e10,  [],  -1e10, 0
  2^31,   [],  2^31, 211
  -2^31,  [],  NaN,  []
  3.9,    3,   0.255, 25
  -7.5,   -7,  0.07, 5
};
for k = 1:rows (values)
  d = holding ('type', 'point', 'pts', [0 0], 'colour', values{k, 1}, 'lineweight', values{k, 3});
  __dxf__ ('write', fullfile (dir, 'new.dxf'), {d}, {}, who);
  e = write_records (fullfile (dir, 'new.dxf'), 'ENTITIES');
  assert (isequal (write_value (e, 62), reshape (values{k, 2}, 1, [])), 'colour of row %d', k);
  assert (isequal (write_value (e, 370), reshape (values{k, 4}, 1, [])), 'lineweight of row %d', k);
end
% A layer's: the colour 256 (negated when hidden), the lineweight by lwcode.
d = draw.Drawing ('t');
d.Layers = struct ('name', {'a', 'b', 'c'}, 'colour', {NaN, -Inf, 2^40}, 'linetype', 'CONTINUOUS', ...
                   'lineweight', {NaN, Inf, -Inf}, 'visible', {true, false, true}, 'plot', true);
__dxf__ ('write', fullfile (dir, 'new.dxf'), {d}, {}, who);
t = write_records (fullfile (dir, 'new.dxf'), 'TABLES');
L = t(strcmp ({t.type}, 'LAYER'))(2:end);
assert (arrayfun (@(r) write_value (r, 62), L), [256 -256 256]);
assert (arrayfun (@(r) write_value (r, 370), L), [-1 211 0]);

% Blocks that share nested blocks: forty levels, each drawing holding two
% blocks of the one drawing below, are 2^40 paths but 80 names. The
% *D7 at the bottom is found, so the dimension at the top makes *D8.
bottom = block (draw.Drawing ('bottom'), '*D7', draw.Drawing ('seven'));
d = bottom;
for k = 40:-1:1
  d = block (block (draw.Drawing (sprintf ('level%d', k)), sprintf ('L%d', k), d), sprintf ('R%d', k), d);
end
d = dim (d, [0 0], [1 0], 1, 'horizontal', '');
__dxf__ ('write', fullfile (dir, 'new.dxf'), {d}, {'Blocks', 'expand'}, who);
e = write_records (fullfile (dir, 'new.dxf'), 'ENTITIES');
assert (write_text (e, 2), {'*D8'});
drawcalls ('reset');
disp ('done');
