% readdraw: a file drawn again on a draw.Drawing through its methods (the
% stand-ins log every call), blocks built in order, attributes set only
% when they change, and what was left out.
[d, cleanup] = scratchdir ();
read = @(f) __dxf__ ('readdraw', f, 'draw.read');
ents = @(varargin) readgeom_dxf (d, 0, 'SECTION', 2, 'ENTITIES', varargin{:}, 0, 'ENDSEC', 0, 'EOF');
function L = calls (names)
  % The logged calls of these names, in order, as {name, drawing, args} rows.
  L = drawcalls ();
  L = L(ismember ({L.name}, names));
  L = [{L.name}; {L.drawing}; {L.args}].';
end
function f = withblocks (dir, blocks, entities, header)
  % blocks: {name, base [x y], records} rows.
  b = {};
  for k = 1:rows (blocks)
    b = [b, {0, 'BLOCK', 2, blocks{k, 1}, 10, blocks{k, 2}(1), 20, blocks{k, 2}(2)}, ...
         blocks{k, 3}, {0, 'ENDBLK'}];
  end
  f = readgeom_dxf (dir, header{:}, 0, 'SECTION', 2, 'BLOCKS', b{:}, 0, 'ENDSEC', ...
                    0, 'SECTION', 2, 'ENTITIES', entities{:}, 0, 'ENDSEC', 0, 'EOF');
end
ins = @(name, varargin) [{0, 'INSERT', 2, name}, varargin];
seg = {0, 'LINE', 10, 0, 20, 0, 11, 1, 21, 0};

expect_error (@() read (''), 'draw.read: FILE must be a non-empty character vector.');
expect_error (@() read ({'a.dxf'}), 'draw.read: FILE must be a non-empty character vector.');

% An empty file: a drawing "imported" with nothing in it.
drawcalls ('reset');
[g, s, c] = read (ents ());
assert (g.Name, 'imported');
assert (isempty (g.Entities) && isempty (g.Blocks));
assert (s, cell (1, 0));
assert (c, zeros (1, 0));

% Block choice and build order: DOOR unreferenced but built, *U7 and
% $MODEL_SPACE not; A inserts B which is given later; X and Y insert each
% other and go last, the INSERT of the one not yet built counted; a base
% point moves the block by its negative, in inches scaled.
blocks = {'A', [0 0], [ins('b'), seg]; 'DOOR', [10 5], seg; '*U7', [0 0], seg; ...
          '$MODEL_SPACE', [0 0], seg; 'B', [0 0], seg; 'X', [0 0], ins('Y'); ...
          'Y', [0 0], ins('x')};
drawcalls ('reset');
[g, s, c] = read (withblocks (d, blocks, ins ('a'), {}));
made = calls ({'draw.Drawing'});
assert (made(:, 2).', {'DOOR', 'B', 'A', 'X', 'Y', 'imported'});
assert ({g.Blocks.name}, {'A', 'DOOR', 'B', 'X', 'Y'});
moved = calls ({'transform'});
assert (moved(:, 2).', {'DOOR'});
assert (moved{1, 3}, {'translate', [-10 -5]});
assert (g.Blocks(1).drawing.Blocks.name, 'B');  % as the BLOCK record spells it, not the INSERT
assert (isempty (g.Blocks(4).drawing.Entities));
assert (g.Blocks(5).drawing.Entities.block, 'x');
assert (s, {'INSERT of an undefined block'});
assert (c, 1);
inch = {0, 'SECTION', 2, 'HEADER', 9, '$INSUNITS', 70, 1, 0, 'ENDSEC'};
drawcalls ('reset');
g = read (withblocks (d, {'DOOR', [10 5], seg}, {}, inch));
moved = calls ({'transform'});
assert (moved{1, 3}, {'translate', [-254 -127]});
assert (g.Blocks.drawing.Entities.pts, [-254 -127; -228.6 -127], 1e-12);

% Attributes: set only when they change, lineweight first, and set back at
% the end of every run; a failing record keeps the sets made for it.
lays = {0, 'SECTION', 2, 'TABLES', 0, 'TABLE', 2, 'LAYER', ...
        0, 'LAYER', 2, 'walls', 62, -3, 6, 'DASHED', 370, 25, 70, 0, ...
        0, 'LAYER', 2, 'hidden', 62, 7, 6, 'CONTINUOUS', 370, -3, 70, 0, 290, 0, ...
        0, 'ENDTAB', 0, 'ENDSEC'};
e = {0, 'LINE', 8, 'walls', 6, ' ByBlock ', 62, -5, 370, 50, 11, 1, ...
     0, 'LINE', 8, 'walls', 6, 'BYBLOCK', 62, 300, 370, -3, 11, 2, ...
     0, 'LINE', 8, '', 62, -2147483648, 370, -2, 11, 3, ...
     0, 'POINT', 8, 'x', 62, 0, 370, -1, ...
     0, 'LINE', 8, 'x', 6, 'byLayer', 11, 4};
drawcalls ('reset');
drawcalls ('fail', 'point', 1, 'no points today');
[g, s, c] = read (readgeom_dxf (d, lays{:}, 0, 'SECTION', 2, 'ENTITIES', e{:}, 0, 'ENDSEC', 0, 'EOF'));
sets = calls ({'set.Layer', 'set.Linetype', 'set.Colour', 'set.LineWeight', 'line', 'point'});
want = {'set.LineWeight', {0.5}; 'set.Layer', {'walls'}; 'set.Linetype', {'byBlock'}; ...
        'set.Colour', {5}; 'line', {[0 0], [1 0]}; ...
        'set.LineWeight', {'byLayer'}; 'set.Colour', {256}; 'line', {[0 0], [2 0]}; ...
        'set.LineWeight', {'byBlock'}; 'set.Layer', {'0'}; 'set.Linetype', {'byLayer'}; ...
        'line', {[0 0], [3 0]}; ...
        'set.LineWeight', {'byLayer'}; 'set.Layer', {'x'}; 'set.Colour', {0}; 'point', {[0 0]}; ...
        'set.Colour', {256}; 'line', {[0 0], [4 0]}; ...
        'set.Layer', {'0'}; 'set.Linetype', {'byLayer'}; 'set.Colour', {256}; ...
        'set.LineWeight', {'byLayer'}};
assert (sets(:, [1 3]), want);
assert ({g.Entities.layer}, {'walls', 'walls', '0', 'x'});
assert ({g.Entities.colour}, {5, 256, 256, 256});
assert (s, {'invalid POINT'});
assert ({g.Layers.name}, {'walls', 'hidden'});
assert ({g.Layers.colour, g.Layers.lineweight, g.Layers.visible, g.Layers.plot}, ...
        {3, 7, 0.25, [], false, true, true, false});  % a negative colour: switched off

% An INSERT array failing at its third cell leaves no cell drawn; an error
% outside the guards (declaring a layer) ends the command unchanged.
drawcalls ('reset');
drawcalls ('fail', 'insert', 3, 'full');
[g, s, c] = read (withblocks (d, {'cell', [0 0], seg}, ...
                              [ins('cell', 70, 3, 71, 2, 44, 10, 45, 20), ins('Cell', 10, 5, 20, 6)], {}));
assert (numel (calls ({'insert'})(:, 1)), 4);
assert ({g.Entities.type}, {'insert'});
assert (g.Entities.pts, [5 6]);
assert (g.Entities.block, 'Cell');
assert (s, {'invalid INSERT'});
drawcalls ('reset');
drawcalls ('fail', 'layer', 2, 'draw.Drawing.layer: out of layers');
expect_error (@() read (readgeom_dxf (d, lays{:}, 0, 'EOF')), 'draw.Drawing.layer: out of layers');

% INSERT rules: cells row by row, turned and scaled, mirrored, unequal,
% tilted, too many cells, a scale of -1 as a half turn.
drawcalls ('reset');
[g, s, c] = read (withblocks (d, {'cell', [0 0], seg}, ...
                              [ins('cell', 10, 1, 20, 1, 70, 3, 71, 2, 44, 10, 45, 20), ...
                               ins('cell', 41, -1, 42, -1, 50, 30), ins('cell', 41, 2, 42, -2), ...
                               ins('cell', 41, 2, 42, 3), ins('cell', 210, 0, 220, 1, 230, 0), ...
                               ins('cell', 70, 65536, 71, 65536), ins('cell', 41, 0), ...
                               ins('cell', 41, 2, 42, -2, 210, 0, 220, 0, 230, -1, 10, 3), ...
                               ins('nothing')], {}));
e = g.Entities;
assert (vertcat (e(1:6).pts), [1 1; 11 1; 21 1; 1 21; 11 21; 21 21]);
assert ([e(7).angle, e(7).scale], [-150 1], 1e-12);
assert ([e(8).pts, e(8).angle, e(8).scale], [-3 0 180 2], 1e-12);
assert (s, {'mirrored INSERT', 'INSERT scaled unequally in x and y', 'INSERT off the xy plane', ...
            'invalid INSERT', 'INSERT of an undefined block'});
assert (c, [1 1 1 2 1]);

% Turned arrays: columns along the turned x axis, rows along the turned y
% axis, spacings not scaled. The cells as ezdxf places them
% (Insert.multi_insert).
drawcalls ('reset');
g = read (withblocks (d, {'cell', [0 0], seg}, ...
                      [ins('cell', 10, 1, 20, 1, 50, 30, 70, 3, 71, 2, 44, 10, 45, 20), ...
                       ins('cell', 41, 2, 42, 2, 50, 90, 70, 2, 71, 2, 44, 10, 45, 20)], {}));
e = g.Entities;
r3 = 5 * sqrt (3);
assert (vertcat (e.pts), [1 1; 1 + r3, 6; 1 + 2 * r3, 11; -9, 1 + 2 * r3; 1 - 10 + r3, 6 + 2 * r3; ...
                          1 - 10 + 2 * r3, 11 + 2 * r3; 0 0; 0 10; -20 0; -20 10], 1e-12);
assert ([e.angle], [30 30 30 30 30 30 90 90 90 90], 1e-12);
assert ([e.scale], [1 1 1 1 1 1 2 2 2 2]);

% Every entity kind, in an inch file where it matters.
hdr = {0, 'SECTION', 2, 'HEADER', 9, '$INSUNITS', 70, 1, 0, 'ENDSEC'};
dims = {0, 'DIMENSION', 70, 32, 13, 0, 23, 0, 14, 10, 24, 0, 10, 5, 20, 7, ...
        0, 'DIMENSION', 70, 1, 13, 0, 23, 0, 14, 10, 24, 0, 10, 5, 20, -3, 1, '<> mm', ...
        0, 'DIMENSION', 70, 2, 13, 1, 23, 0, 14, 2, 24, 0, 15, 0, 25, 1, 10, 0, 20, 2, 16, -1, 26, 1, ...
        0, 'DIMENSION', 70, 3, 15, -5, 25, 0, 10, 5, 20, 0, 1, '<>', ...
        0, 'DIMENSION', 70, 4, 15, 0, 25, 0, 10, 0, 20, 5, ...
        0, 'DIMENSION', 70, 5, 15, 0, 25, 0, 13, 1, 23, 0, 14, 0, 24, 1, 10, -1, 20, -1, ...
        0, 'DIMENSION', 70, 70, 10, 0, 20, 0, 13, 3, 23, 4, 14, 3, 24, 9, ...
        0, 'DIMENSION', 70, 6, 13, 3, 23, 4, 14, 9, 24, 4, ...
        0, 'DIMENSION', 70, 7, 0, 'DIMENSION', 70, 1, 13, 1, 14, 1};
kinds = {0, 'POINT', 10, 1, 20, 2, 210, 1, 220, 0, 230, 0, ...
         0, 'CIRCLE', 10, 1, 20, 1, 40, 2, ...
         0, 'ARC', 10, 10, 20, 0, 40, 5, 50, 0, 51, 90, 210, 0, 220, 0, 230, -1, ...
         0, 'ARC', 40, 1, 210, 0, 220, 1, 230, 0, ...
         0, 'ELLIPSE', 10, 1, 20, 1, 11, 0, 21, 2, 31, 0, 40, 0.5, ...
         0, 'ELLIPSE', 11, 2, 40, 0.5, 41, 0, 42, pi / 2, ...
         0, 'LWPOLYLINE', 90, 2, 43, 0.1, 10, 0, 20, 0, 10, 1, 20, 0, ...
         0, 'POLYLINE', 66, 1, 70, 0, 0, 'VERTEX', 10, 0, 20, 0, 42, 1, 0, 'VERTEX', 10, 1, 20, 0, 0, 'SEQEND', ...
         0, 'POLYLINE', 66, 1, 70, 8, 0, 'VERTEX', 10, 0, 0, 'VERTEX', 10, 1, 0, 'SEQEND', ...
         0, 'SPLINE', 71, 1, 40, 0, 40, 0, 40, 1, 40, 1, 10, 0, 20, 0, 10, 1, 20, 1, ...
         0, 'TEXT', 10, 1, 20, 2, 1, 'plain', ...
         0, 'TEXT', 40, 1, 50, 30, 1, 'high', ...
         0, 'MTEXT', 10, 0, 20, 0, 11, 0, 21, 1, 3, '{\fArial;Hel', 1, 'lo}\PWorld', ...
         0, 'MTEXT', 1, 'A\U+005CPB', 0, 'MTEXT', 1, '\P\P', 0, 'TEXT', ...
         0, 'HATCH', 2, 'BRICK', 91, 1, 92, 2, 93, 3, 10, 0, 20, 0, 10, 1, 20, 0, 10, 0, 20, 1, 52, 15, ...
         0, 'HATCH', 2, 'ANSI37', 70, 0, 91, 2, 92, 2, 93, 3, 10, 0, 20, 0, 10, 1, 20, 0, 10, 0, 20, 1, ...
         92, 2, 93, 3, 10, 5, 20, 0, 10, 6, 20, 0, 10, 5, 20, 1, 41, 2, 52, 10, ...
         0, 'HATCH', 2, 'SOLID', 70, 1, 91, 1, 92, 2, 93, 3, 10, 0, 20, 0, 10, 1, 20, 0, 10, 0, 20, 1, ...
         0, 'SOLID', 0, '3DFACE', 0, 'LINE', 30, 0, 31, 5};
drawcalls ('reset');
[g, s, c] = read (readgeom_dxf (d, hdr{:}, 0, 'SECTION', 2, 'ENTITIES', kinds{:}, dims{:}, ...
                                0, 'ENDSEC', 0, 'EOF'));
e = g.Entities;
in = 25.4;
assert ({e.type}, {'point', 'circle', 'arc', 'ellipse', 'spline', 'polyline', 'polyline', ...
                   'spline', 'text', 'text', 'text', 'text', 'hatch', 'hatch', 'hatch', 'hatch', ...
                   'dim', 'dim', 'angdim', 'diam', 'radius', 'angdim', 'ordinate', 'ordinate'});
assert (e(1).pts, [1 2] * in);
assert ([e(2).pts, e(2).radius], [1 1 2] * in);
assert ([e(3).pts, e(3).radius, e(3).angles], [-10 * in, 0, 5 * in, 90, 180], 1e-12);
assert ([e(4).pts, e(4).radius, e(4).angle], [in, in, 2 * in, in, 90], 1e-12);
assert (class (e(5).shape), 'geom.Spline');
assert (e(5).shape.evaluate (e(5).shape.domain ()), [2 * in 0 0], 1e-12);
assert (e(6).pts, [0 0; in 0], 1e-12);
assert (e(7).pts, [0 0; in 0], 1e-12);  % vertices scaled, bulges not
assert (e(7).bulge(:).', [1 0]);
assert (e(8).shape.ControlPoints, [0 0 0; in in 0], 1e-12);
assert ({e(9:12).text}, {'plain', 'high', 'Hello World', 'A B'});
assert ([e(9).pts, e(9).height, e(9).angle], [in, 2 * in, 2.5, 0], 1e-12);
assert ([e(10).height, e(10).angle], [in, 30], 1e-12);
assert (e(11).angle, 90);
assert ({e(13:16).pattern}, {'ANSI31', 'ANSI37', 'ANSI37', 'ANSI31'});
assert ([e(13).angle, e(13).spacing], [15, 3.175]);
assert ([e(14).angle, e(14).spacing], [10, 6.35]);
assert ([e(17).pts(:).', e(17).radius, e(17).angle], [0 10 0 0 7, 0] * in + [0 0 0 0 0 0], 1e-12);
assert (isempty (e(17).text));
assert ([e(18).radius, isnan(e(18).angle)], [-3 * in, 1], 1e-12);
assert (e(18).text, '<> mm');
assert ([e(19).pts; e(19).radius, 0], [0 0; 0 1; -1 0; sqrt(2), 0] * in, 1e-12);
assert ([e(20).pts, e(20).radius, e(20).angle], [0 0 5 * in 0], 1e-12);
assert ([e(21).pts, e(21).radius, e(21).angle], [0 0 5 * in 90], 1e-12);
assert (e(22).pts, [0 0; 0 1; 1 0] * in, 1e-12);
assert ([e(23).angle, e(24).angle], [0 90]);
assert (s, {'ARC off the xy plane', 'LWPOLYLINE width', 'mesh POLYLINE', 'MTEXT', 'TEXT', ...
            "HATCH pattern 'BRICK' drawn as ANSI31", "HATCH pattern 'SOLID' drawn as ANSI31", ...
            'SOLID', '3DFACE', 'invalid LINE', 'DIMENSION of a type not drawn', 'invalid DIMENSION'});
assert (c, ones (1, 12));

% Carets in TEXT and MTEXT stand for control characters; an MTEXT code
% without its ";" ends with its value.
drawcalls ('reset');
g = read (ents (0, 'TEXT', 1, 'a^Ib', 0, 'MTEXT', 1, '\C1red^Jx \H2.5xbig'));
assert ({g.Entities.text}, {"a\tb", "red\nx big"});

% The package's groups come back as one path or region each.
drawcalls ('reset');
[g, s] = read (fullfile (pwd (), 'data', 'written_groups.dxf'));
assert (any (ismember ({g.Entities.type}, {'path', 'region'})));

% A file from ezdxf, and a drawing that "write" made, read back.
[g, s, c] = read (fullfile (pwd (), 'data', 'foreign_curves.dxf'));
assert ({g.Entities.type}, {'spline', 'spline', 'spline', 'ellipse', 'spline', 'hatch', 'hatch', ...
                            'hatch', 'text', 'text', 'insert', 'insert', 'insert', 'insert', ...
                            'insert', 'insert', 'insert', 'dim', 'dim', 'angdim', 'radius', 'diam', ...
                            'ordinate'});
assert (g.Entities(10).text, 'two lines');
assert (vertcat (g.Entities(12:17).pts), [30 20; 32 20; 34 20; 30 21; 32 21; 34 21]);
assert (g.Entities(18).radius, -2);
assert (ismember ('cell', {g.Blocks.name}));
assert (s(end), {"HATCH pattern 'SOLID' drawn as ANSI31"});
w = draw.Drawing ('w');
w = layer (w, 'walls', 'Colour', 3, 'Linetype', 'CONTINUOUS', 'LineWeight', 0.5, 'Visible', true, 'Plot', true);
door = line (draw.Drawing ('Door'), [0 0], [1 0]);
w = block (w, 'Door', door);
w.Layer = 'walls';
w = line (w, [0 0], [10 0]);
w = circle (w, [5 5], 2);
w = text (w, [0 1], 'note', 2.5, 0);
w = insert (w, 'Door', [3 3], 0, 1);
w = hatch (w, geom.Region (geom.Path ([0 0; 1 0; 1 1], 'Closed', true)), 'ANSI31', 0, 3.175);
w = dim (w, [0 0], [10 0], 5, 'horizontal', '');
f = fullfile (d, 'back.dxf');
__dxf__ ('write', f, {w}, {}, 'draw.Drawing.write');
[g, s, c] = read (f);
assert (ismember ('walls', {g.Layers.name}));
assert ({g.Blocks.name}, {'Door'});
assert (g.Blocks.drawing.Entities.type, 'line');
assert (sort ({g.Entities.type}), sort ({'line', 'circle', 'text', 'insert', 'hatch', 'dim'}));
assert (unique ({g.Entities.layer}), {'walls'});
disp ('done');
