classdef Drawing
  % A planar drawing: entities in the xy plane, named blocks, layers.
  % d = draw.Drawing (NAME). Every method returns the changed drawing.
  %
  % Entities is a 1xN struct row, one element per entity, with the fields
  % type, layer, linetype, colour, lineweight, pts, shape, radius, angles,
  % angle, pattern, spacing, bulge, closed, height, text, block, scale; the
  % four attributes are the drawing's Layer, Linetype, Colour and LineWeight
  % when the entity was added, pts holds one point per row (x, y), and a
  % field that the kind does not use is []. By type:
  %   point, line       pts
  %   circle, arc       pts centre, radius, angles [start end] (arc)
  %   ellipse           pts centre, radius [a b], angle of the a axis
  %   polyline          pts, bulge (row, one per vertex), closed
  %   spline, path, region   shape (the geom object)
  %   hatch             shape (geom.Region), pattern, angle, spacing
  %   text              pts, text, height, angle
  %   insert            block (name), pts, angle, scale
  %   dim               pts [p1; p2], radius = offset, angle = the
  %                     direction of measuring (0 horizontal, 90
  %                     vertical, NaN aligned with p1 -> p2), text
  %   angdim            pts [vertex; p1; p2], radius, text
  %   diam, radius      pts centre, radius, angle, text
  %   ordinate          pts [origin; feature; leader end], angle (0 for
  %                     the axis x, 90 for y), text
  %   centremark        pts centre, radius (half the size of the cross)
  %   leader            pts (the leader's points), text
  %
  % expand, __ornament__, __entities__ and isequal are methods too, so that
  % a call by name with a drawing first reaches them. Calls are logged and
  % can be made to fail or return a chosen value: see drawcalls.

  properties
    Name = '';
    Layers = [];    % struct row: name, colour, linetype, lineweight, visible, plot
    Entities = [];
    Blocks = [];    % struct row: name, drawing
    Layer = '0';
    Linetype = 'byLayer';
    Colour = 256;
    LineWeight = 'byLayer';
  end

  methods
    function d = Drawing (name)
      % Without NAME the drawing is made silently, for the stand-ins' own use.
      d.Layers = reshape (struct ('name', {}, 'colour', {}, 'linetype', {}, 'lineweight', {}, ...
                                  'visible', {}, 'plot', {}), 1, 0);
      d.Entities = reshape (cell2struct (cell (numel (fixedfields ()), 0), fixedfields (), 1), 1, 0);
      d.Blocks = reshape (struct ('name', {}, 'drawing', {}), 1, 0);
      if (nargin == 0)
        return;
      end
      drawing = '';
      if (ischar (name))
        drawing = name;
      end
      [hit, v] = drawcalls ('call', 'draw.Drawing', drawing, {name});
      if (hit)
        d = v;
        return;
      end
      d.Name = textrow (name, 'draw.Drawing', 'NAME', false);
    end

    % Current attributes of new entities.
    function d = set.Layer (d, v)
      d.Layer = attribute (d, 'Layer', v, @(v) textrow (v, 'draw.Drawing', 'Layer', false));
    end

    function d = set.Linetype (d, v)
      d.Linetype = attribute (d, 'Linetype', v, @(v) textrow (v, 'draw.Drawing', 'Linetype', false));
    end

    function d = set.Colour (d, v)
      d.Colour = attribute (d, 'Colour', v, @colour);
    end

    function d = set.LineWeight (d, v)
      d.LineWeight = attribute (d, 'LineWeight', v, @lineweight);
    end

    % Entities.
    function d = point (d, p)
      d = called (d, 'point', {p}, @(d) add (d, 'point', 'pts', row2 (p, 'point', 'P')));
    end

    function d = line (d, p1, p2)
      d = called (d, 'line', {p1, p2}, ...
                  @(d) add (d, 'line', 'pts', [row2(p1, 'line', 'P1'); row2(p2, 'line', 'P2')]));
    end

    function d = circle (d, centre, r)
      d = called (d, 'circle', {centre, r}, ...
                  @(d) add (d, 'circle', 'pts', row2 (centre, 'circle', 'CENTRE'), 'radius', num (r, 'circle', 'R')));
    end

    function d = arc (d, centre, r, a0, a1)
      d = called (d, 'arc', {centre, r, a0, a1}, ...
                  @(d) add (d, 'arc', 'pts', row2 (centre, 'arc', 'CENTRE'), 'radius', num (r, 'arc', 'R'), ...
                            'angles', [num(a0, 'arc', 'START'), num(a1, 'arc', 'END')]));
    end

    function d = ellipse (d, centre, a, b, angle)
      d = called (d, 'ellipse', {centre, a, b, angle}, ...
                  @(d) add (d, 'ellipse', 'pts', row2 (centre, 'ellipse', 'CENTRE'), ...
                            'radius', [num(a, 'ellipse', 'A'), num(b, 'ellipse', 'B')], ...
                            'angle', num (angle, 'ellipse', 'ANGLE')));
    end

    function d = spline (d, s)
      d = called (d, 'spline', {s}, @(d) add (d, 'spline', 'shape', object (s, 'geom.Spline', 'spline', 'S')));
    end

    function d = polyline (d, p)
      % The polyline's plane must be the xy plane, seen from either side.
      d = called (d, 'polyline', {p}, @(d) addpolyline (d, p));
    end

    function d = text (d, position, txt, height, angle)
      d = called (d, 'text', {position, txt, height, angle}, ...
                  @(d) add (d, 'text', 'pts', row2 (position, 'text', 'POSITION'), ...
                            'text', textrow (txt, 'draw.Drawing.text', 'TEXT', true), ...
                            'height', num (height, 'text', 'HEIGHT'), 'angle', num (angle, 'text', 'ANGLE')));
    end

    function d = insert (d, name, position, angle, scale)
      d = called (d, 'insert', {name, position, angle, scale}, ...
                  @(d) add (d, 'insert', 'block', textrow (name, 'draw.Drawing.insert', 'NAME', false), ...
                            'pts', row2 (position, 'insert', 'POSITION'), 'angle', num (angle, 'insert', 'ANGLE'), ...
                            'scale', num (scale, 'insert', 'SCALE')));
    end

    function d = hatch (d, r, pattern, angle, spacing)
      d = called (d, 'hatch', {r, pattern, angle, spacing}, ...
                  @(d) add (d, 'hatch', 'shape', object (r, 'geom.Region', 'hatch', 'R'), ...
                            'pattern', textrow (pattern, 'draw.Drawing.hatch', 'PATTERN', false), ...
                            'angle', num (angle, 'hatch', 'ANGLE'), 'spacing', num (spacing, 'hatch', 'SPACING')));
    end

    function d = path (d, p)
      d = called (d, 'path', {p}, @(d) add (d, 'path', 'shape', object (p, 'geom.Path', 'path', 'P')));
    end

    function d = region (d, r)
      d = called (d, 'region', {r}, @(d) add (d, 'region', 'shape', object (r, 'geom.Region', 'region', 'R')));
    end

    % Dimensions; an empty TEXT shows the measured value.
    function d = dim (d, p1, p2, offset, direction, txt)
      d = called (d, 'dim', {p1, p2, offset, direction, txt}, ...
                  @(d) add (d, 'dim', 'pts', [row2(p1, 'dim', 'P1'); row2(p2, 'dim', 'P2')], ...
                            'radius', num (offset, 'dim', 'OFFSET'), 'angle', dimangle (direction), ...
                            'text', textrow (txt, 'draw.Drawing.dim', 'TEXT', true)));
    end

    function d = angdim (d, vertex, p1, p2, r, txt)
      d = called (d, 'angdim', {vertex, p1, p2, r, txt}, ...
                  @(d) add (d, 'angdim', 'pts', [row2(vertex, 'angdim', 'VERTEX'); row2(p1, 'angdim', 'P1'); ...
                                                 row2(p2, 'angdim', 'P2')], ...
                            'radius', num (r, 'angdim', 'RADIUS'), ...
                            'text', textrow (txt, 'draw.Drawing.angdim', 'TEXT', true)));
    end

    function d = diam (d, centre, r, angle, txt)
      d = called (d, 'diam', {centre, r, angle, txt}, @(d) addradial (d, 'diam', centre, r, angle, txt));
    end

    function d = radius (d, p, r, angle, txt)
      d = called (d, 'radius', {p, r, angle, txt}, @(d) addradial (d, 'radius', p, r, angle, txt));
    end

    function d = ordinate (d, origin, feature, axis, leader, txt)
      d = called (d, 'ordinate', {origin, feature, axis, leader, txt}, ...
                  @(d) add (d, 'ordinate', 'pts', [row2(origin, 'ordinate', 'ORIGIN'); ...
                                                   row2(feature, 'ordinate', 'FEATURE'); ...
                                                   row2(leader, 'ordinate', 'LEADER')], ...
                            'angle', ordinateangle (axis), ...
                            'text', textrow (txt, 'draw.Drawing.ordinate', 'TEXT', true)));
    end

    function d = centremark (d, centre, size)
      d = called (d, 'centremark', {centre, size}, ...
                  @(d) add (d, 'centremark', 'pts', row2 (centre, 'centremark', 'CENTRE'), ...
                            'radius', num (size, 'centremark', 'SIZE')));
    end

    function d = leader (d, P, txt)
      d = called (d, 'leader', {P, txt}, @(d) addleader (d, P, txt));
    end

    % Layers, blocks, moves.
    function d = layer (d, name, varargin)
      % layer (d, NAME, "Colour", c, "Linetype", lt, "LineWeight", lw,
      % "Visible", v, "Plot", p); defaults 7, CONTINUOUS, [] (by default),
      % true, true. A layer of the same name is replaced in its place.
      d = called (d, 'layer', [{name}, varargin], @(d) addlayer (d, name, varargin));
    end

    function d = block (d, name, drawing)
      % Attaches DRAWING as the block NAME; names may repeat.
      d = called (d, 'block', {name, drawing}, @(d) addblock (d, name, drawing));
    end

    function d = transform (d, kind, t)
      % transform (d, "translate", [dx dy]) moves every entity; the blocks
      % are definitions and stay.
      d = called (d, 'transform', {kind, t}, @(d) translated (d, kind, t));
    end

    function d = __entities__ (d, s)
      % d with its Entities replaced by the struct array S.
      d = called (d, '__entities__', {s}, @(d) withentities (d, s));
    end

    function d = expand (d)
      % d with each insert replaced, in its place, by the entities of its
      % block (expanded in turn), scaled, turned and moved as the insert
      % says. Block names are found without regard to case, first in the
      % drawing being expanded, then in the drawings around it.
      d = called (d, 'expand', {}, @(d) setfield (d, 'Entities', expanded (d, {}, {})));
    end

    function [g, def] = __ornament__ (d, k, dimscale)
      % The graphics of dimension entity K (a drawing) and its definition
      % (a struct of pts, angles, text, rotation; [] for centre marks and
      % leaders). DIMSCALE scales text and ticks.
      [hit, v] = drawcalls ('call', '__ornament__', d.Name, {k, dimscale});
      if (hit)
        [g, def] = v{:};
        return;
      end
      kinds = {'dim', 'angdim', 'diam', 'radius', 'ordinate', 'centremark', 'leader'};
      if (! isnumeric (k) || ! isscalar (k) || k != fix (k) || k < 1 || k > numel (d.Entities) ...
          || ! any (strcmp (d.Entities(k).type, kinds)))
        error ('__ornament__: entity K is not a dimension.');
      end
      if (! isnumeric (dimscale) || ! isreal (dimscale) || ! isscalar (dimscale) || ! (dimscale > 0))
        error ('__ornament__: DIMSCALE must be a positive scalar.');
      end
      [g, def] = ornament (d.Entities(k), double (dimscale));
    end

    function t = isequal (a, varargin)
      % Equal drawings hold equal values everywhere, NaN equal to NaN.
      name = '';
      if (isa (a, 'draw.Drawing') && isscalar (a))
        name = a.Name;
      end
      [hit, v] = drawcalls ('call', 'isequal', name, varargin);
      if (hit)
        t = v;
        return;
      end
      warning ('off', 'Octave:classdef-to-struct', 'local');
      t = true;
      for k = 1:numel (varargin)
        b = varargin{k};
        t = isa (a, 'draw.Drawing') && isa (b, 'draw.Drawing') && isequal (size (a), size (b)) ...
            && isequaln (builtin ('struct', a), builtin ('struct', b));
        if (! t)
          return;
        end
      end
    end
  end
end

function f = fixedfields ()
  persistent names
  if (isempty (names))
    names = {'type'; 'layer'; 'linetype'; 'colour'; 'lineweight'; 'pts'; 'shape'; 'radius'; ...
       'angles'; 'angle'; 'pattern'; 'spacing'; 'bulge'; 'closed'; 'height'; 'text'; ...
             'block'; 'scale'};
  end
  f = names;
end

function d = called (d, name, args, body)
  % Logs the call; a hook's value stands for its result, else body (d).
  [hit, v] = drawcalls ('call', name, d.Name, args);
  if (hit)
    d = v;
  else
    d = body (d);
  end
end

function v = attribute (d, name, v, check)
  % The value an assignment to the attribute NAME stores.
  [hit, g] = drawcalls ('call', ['set.' name], d.Name, {v});
  if (hit)
    v = g;
  else
    check (v);
  end
end

function colour (v)
  if (! isnumeric (v) || ! isreal (v) || ! isscalar (v) || v != fix (v) || v < 0 || v > 256)
    error ('draw.Drawing: Colour must be a whole number from 0 to 256.');
  end
end

function lineweight (v)
  if (! ((ischar (v) && any (strcmpi (v, {'byLayer', 'byBlock'}))) ...
         || (isnumeric (v) && isreal (v) && isscalar (v) && isfinite (v) && v >= 0)))
    error ("draw.Drawing: LineWeight must be millimetres, 'byLayer' or 'byBlock'.");
  end
end

function d = addpolyline (d, p)
  object (p, 'geom.Polyline', 'polyline', 'P');
  nz = p.UCS.Normal;
  if (abs (nz(3)) < 1 - 1e-9)
    error ('draw.Drawing.polyline: P must lie in the xy plane.');
  end
  V = p.Vertices;
  W = p.UCS.toworld (V(:, 1:2));
  d = add (d, 'polyline', 'pts', W(:, 1:2), 'bulge', sign (nz(3)) * V(:, 3).', 'closed', p.Closed);
end

function d = addradial (d, kind, centre, r, angle, txt)
  d = add (d, kind, 'pts', row2 (centre, kind, 'CENTRE'), 'radius', num (r, kind, 'R'), ...
           'angle', num (angle, kind, 'ANGLE'), 'text', textrow (txt, ['draw.Drawing.' kind], 'TEXT', true));
end

function a = dimangle (direction)
  k = find (strcmp (direction, {'horizontal', 'vertical', 'aligned'}));
  if (! ischar (direction) || isempty (k))
    error ("draw.Drawing.dim: DIRECTION must be 'horizontal', 'vertical' or 'aligned'.");
  end
  a = [0 90 NaN](k);
end

function a = ordinateangle (axis)
  k = find (strcmp (axis, {'x', 'y'}));
  if (! ischar (axis) || isempty (k))
    error ("draw.Drawing.ordinate: AXIS must be 'x' or 'y'.");
  end
  a = 90 * (k - 1);
end

function d = addleader (d, P, txt)
  if (! isnumeric (P) || ! isreal (P) || columns (P) != 2 || rows (P) < 2)
    error ('draw.Drawing.leader: P must be a real matrix of two columns and at least two rows.');
  end
  d = add (d, 'leader', 'pts', double (P), 'text', textrow (txt, 'draw.Drawing.leader', 'TEXT', true));
end

function d = addlayer (d, name, args)
  who = 'draw.Drawing.layer';
  L = struct ('name', textrow (name, who, 'NAME', false), 'colour', 7, 'linetype', 'CONTINUOUS', ...
              'lineweight', [], 'visible', true, 'plot', true);
  if (mod (numel (args), 2) != 0)
    error ('draw.Drawing.layer: Name/Value arguments must come in pairs.');
  end
  opts = {'Colour', 'colour'; 'Linetype', 'linetype'; 'LineWeight', 'lineweight'; ...
          'Visible', 'visible'; 'Plot', 'plot'};
  for k = 1:2:numel (args)
    o = find (strcmpi (args{k}, opts(:, 1)));
    if (! ischar (args{k}) || isempty (o))
      error ('draw.Drawing.layer: unknown option.');
    end
    x = args{k + 1};
    switch (o)
      case 1
        if (! isnumeric (x) || ! isreal (x) || ! isscalar (x) || x != fix (x) || abs (x) > 256)
          error ('draw.Drawing.layer: Colour must be a whole number from -256 to 256.');
        end
      case 2
        textrow (x, who, 'Linetype', false);
      case 3
        if (! (isnumeric (x) && isreal (x) && (isempty (x) || (isscalar (x) && x >= 0))))
          error ('draw.Drawing.layer: LineWeight must be empty or millimetres.');
        end
      otherwise
        if (! islogical (x) || ! isscalar (x))
          error ('draw.Drawing.layer: %s must be true or false.', opts{o, 1});
        end
    end
    L.(opts{o, 2}) = x;
  end
  k = find (strcmp ({d.Layers.name}, L.name), 1);
  if (isempty (k))
    k = numel (d.Layers) + 1;
  end
  d.Layers(k) = L;
end

function d = addblock (d, name, drawing)
  if (! isa (drawing, 'draw.Drawing') || ! isscalar (drawing))
    error ('draw.Drawing.block: DRAWING must be a draw.Drawing.');
  end
  d.Blocks(end+1) = struct ('name', textrow (name, 'draw.Drawing.block', 'NAME', false), 'drawing', drawing);
end

function d = translated (d, kind, t)
  if (! ischar (kind) || ! strcmp (kind, 'translate'))
    error ("draw.Drawing.transform: the only transform is 'translate'.");
  end
  if (! isnumeric (t) || ! isreal (t) || ! isequal (size (t), [1 2]))
    error ('draw.Drawing.transform: the translation must be a real 1x2 row.');
  end
  d.Entities = moved (d.Entities, 1, 0, double (t));
end

function d = withentities (d, s)
  f = fixedfields ();
  if (! isstruct (s))
    error ('__entities__: S must be a struct array of drawing entities.');
  end
  g = __fieldnames__ (s);
  if (numel (g) != numel (f) || ! all (strcmp (g, f)))
    if (numel (g) != numel (f) || ! all (isfield (s, f)))
      error ('__entities__: S must be a struct array of drawing entities.');
    end
    s = orderfields (s, f);
  end
  d.Entities = reshape (s, 1, []);
end

function d = add (d, type, varargin)
  % One entity with the current attributes.
  d.Entities(end+1) = entity ({d.Layer, d.Linetype, d.Colour, d.LineWeight}, type, varargin{:});
end

function e = entity (attrs, type, varargin)
  % An entity of the attributes {layer, linetype, colour, lineweight} and
  % the given Name/Value fields; other fields [].
  persistent blank
  if (isempty (blank))
    blank = cell2struct (cell (numel (fixedfields ()), 1), fixedfields (), 1);
  end
  e = blank;
  e.type = type;
  [e.layer, e.linetype, e.colour, e.lineweight] = attrs{:};
  for k = 1:2:numel (varargin)
    e.(varargin{k}) = varargin{k + 1};
  end
end

function [g, def] = ornament (e, sc)
  % The graphics of a dimension entity, in its attributes, with text
  % height 2.5, ticks 1.25 and the text 0.625 off the line, all times sc;
  % and the definition: rows 1 to 6 of pts are the DXF points 10, 11, 13,
  % 14, 15 and 16, angles the DXF dimension type.
  g = draw.Drawing ();
  a = {e.layer, e.linetype, e.colour, e.lineweight};
  E = g.Entities;
  th = 2.5 * sc;
  gap = 0.625 * sc;
  P = e.pts;
  o = [0 0];
  dir = @(t) [cosd(t), sind(t)];
  def = [];
  switch (e.type)
    case 'dim'
      [p1, p2] = deal (P(1, :), P(2, :));
      aligned = isnan (e.angle);
      phi = e.angle;
      if (aligned)
        phi = atan2d (p2(2) - p1(2), p2(1) - p1(1));
      end
      u = dir (phi);
      n = [-u(2), u(1)];
      q1 = p1 + e.radius * n;
      q2 = p2 + (e.radius - dot (n, p2 - p1)) * n;
      at = (q1 + q2) / 2 + gap * n;
      w = 1.25 * sc * (u + n) / sqrt (2);
      E = seg (E, a, p1, q1);
      E = seg (E, a, p2, q2);
      E = seg (E, a, q1, q2);
      E = seg (E, a, q1 - w, q1 + w);
      E = seg (E, a, q2 - w, q2 + w);
      E(end+1) = entity (a, 'text', 'pts', at, 'text', label (e.text, abs (dot (u, p2 - p1))), ...
                         'height', th, 'angle', phi);
      def = definition ([q2; at; p1; p2; o; o], 1 - ! aligned, e.text, ! aligned * phi);
    case 'angdim'
      [c, p1, p2] = deal (P(1, :), P(2, :), P(3, :));
      a1 = atan2d (p1(2) - c(2), p1(1) - c(1));
      a2 = atan2d (p2(2) - c(2), p2(1) - c(1));
      sweep = mod (a2 - a1, 360);
      mid = a1 + sweep / 2;
      at = c + (e.radius + gap) * dir (mid);
      E(end+1) = entity (a, 'arc', 'pts', c, 'radius', e.radius, 'angles', [a1, a2]);
      E = seg (E, a, p1, c + e.radius * dir (a1));
      E = seg (E, a, p2, c + e.radius * dir (a2));
      E(end+1) = entity (a, 'text', 'pts', at, 'text', label (e.text, sweep), 'height', th, ...
                         'angle', mid - 90);
      def = definition ([c + e.radius * dir(mid); at; p1; p2; c; o], 5, e.text, 0);
    case {'diam', 'radius'}
      c = P(1, :);
      w = e.radius * dir (e.angle);
      at = c + (e.radius + gap) * dir (e.angle);
      if (strcmp (e.type, 'diam'))
        E = seg (E, a, c - w, c + w);
        value = 2 * e.radius;
        def = definition ([c + w; at; o; o; c - w; o], 3, e.text, 0);
      else
        E = seg (E, a, c, c + w);
        value = e.radius;
        def = definition ([c + w; at; o; o; c; o], 4, e.text, 0);
      end
      E(end+1) = entity (a, 'text', 'pts', at, 'text', label (e.text, value), 'height', th, ...
                         'angle', e.angle);
    case 'ordinate'
      [origin, f, l] = deal (P(1, :), P(2, :), P(3, :));
      isx = abs (cosd (e.angle)) >= abs (sind (e.angle));
      E = seg (E, a, f, l);
      E(end+1) = entity (a, 'text', 'pts', l, 'text', label (e.text, f(2 - isx) - origin(2 - isx)), ...
                         'height', th, 'angle', 0);
      def = definition ([origin; l; f; l; o; o], 6 + 64 * isx, e.text, 0);
    case 'centremark'
      c = P(1, :);
      E = seg (E, a, c - [e.radius 0], c + [e.radius 0]);
      E = seg (E, a, c - [0 e.radius], c + [0 e.radius]);
    case 'leader'
      for k = 2:rows (P)
        E = seg (E, a, P(k - 1, :), P(k, :));
      end
      if (! isempty (e.text))
        E(end+1) = entity (a, 'text', 'pts', P(end, :), 'text', e.text, 'height', th, 'angle', 0);
      end
  end
  g.Entities = E;
end

function E = seg (E, a, p, q)
  % A line from p to q, unless they coincide.
  if (any (p != q))
    E(end+1) = entity (a, 'line', 'pts', [p; q]);
  end
end

function t = label (t, value)
  if (isempty (t))
    t = sprintf ('%g', value);
  end
end

function def = definition (pts, type, txt, rotation)
  def = struct ('pts', pts, 'angles', type, 'text', txt, 'rotation', rotation);
end

function E = expanded (d, outer, stack)
  % outer: the Blocks rows of the drawings around d, innermost first;
  % stack: the names of the blocks being expanded.
  scope = [{d.Blocks}, outer];
  E = d.Entities(1:0);
  for i = 1:numel (d.Entities)
    e = d.Entities(i);
    if (! strcmp (e.type, 'insert'))
      E(end+1) = e;
      continue;
    end
    name = e.block;
    if (any (strcmpi (name, stack)))
      error ("expand: block '%s' inserts itself.", name);
    end
    b = [];
    for k = 1:numel (scope)
      hit = find (strcmpi (name, {scope{k}.name}), 1);
      if (! isempty (hit))
        b = scope{k}(hit).drawing;
        break;
      end
    end
    if (isempty (b))
      error ("expand: no block named '%s'.", name);
    end
    scale = 1;
    if (! isempty (e.scale))
      scale = e.scale;
    end
    angle = 0;
    if (! isempty (e.angle))
      angle = e.angle;
    end
    inner = expanded (b, scope, [stack, {name}]);
    E = [E, moved(inner, scale, angle, e.pts(1, 1:2))];
  end
end

function E = moved (E, s, rho, t)
  % Entities E scaled by s about the origin, turned by rho degrees and
  % moved by t (1x2).
  if (s < 0)
    s = -s;
    rho += 180;
  end
  R = [cosd(rho), -sind(rho); sind(rho), cosd(rho)];
  for i = 1:numel (E)
    e = E(i);
    if (! isempty (e.pts))
      e.pts = s * e.pts(:, 1:2) * R.' + t;
    end
    e.radius = s * e.radius;
    e.angles = e.angles + rho;
    e.angle = e.angle + rho;
    e.height = s * e.height;
    e.spacing = s * e.spacing;
    e.scale = s * e.scale;
    if (isobject (e.shape))
      e.shape = movedshape (e.shape, s, rho, t);
    end
    E(i) = e;
  end
end

function obj = movedshape (obj, s, rho, t)
  % A geom object scaled, turned about z and moved like the entities:
  % its coordinates scale, its frame turns and moves.
  R = [cosd(rho), -sind(rho), 0; sind(rho), cosd(rho), 0; 0 0 1];
  if (isa (obj, 'geom.Region'))
    obj.Outline = movedshape (obj.Outline, s, rho, t);
    obj.Holes = cellfun (@(h) movedshape (h, s, rho, t), obj.Holes, 'UniformOutput', false);
  elseif (isa (obj, 'geom.Path'))
    obj.Vertices = s * obj.Vertices;
    obj.Midpoints = s * obj.Midpoints;
    for k = 1:numel (obj.Splines)
      if (! isempty (obj.Splines{k}))
        obj.Splines{k} = scaledspline (obj.Splines{k}, s);
      end
    end
  else
    obj = scaledspline (obj, s);
  end
  u = obj.UCS;
  u.Origin = s * u.Origin * R.' + [t, 0];
  u.XAxis = u.XAxis * R.';
  u.YAxis = u.YAxis * R.';
  u.Normal = u.Normal * R.';
  obj.UCS = u;
end

function sp = scaledspline (sp, s)
  sp.ControlPoints = s * sp.ControlPoints;
  sp.FitPoints = s * sp.FitPoints;
end

function p = row2 (p, method, what)
  if (! isnumeric (p) || ! isreal (p) || ndims (p) != 2 || rows (p) != 1 || columns (p) != 2)
    error ('draw.Drawing.%s: %s must be a real 1x2 row.', method, what);
  end
  p = double (p);
end

function x = num (x, method, what)
  if (! isnumeric (x) || ! isreal (x) || ! isscalar (x))
    error ('draw.Drawing.%s: %s must be a real scalar.', method, what);
  end
  x = double (x);
end

function t = textrow (t, who, what, empty)
  if (! ischar (t) || (isempty (t) && ! empty) || (! isempty (t) && rows (t) != 1))
    error ('%s: %s must be a character vector.', who, what);
  end
end

function obj = object (obj, cls, method, what)
  if (! isa (obj, cls) || ! isscalar (obj))
    error ('draw.Drawing.%s: %s must be a %s.', method, what, cls);
  end
end
