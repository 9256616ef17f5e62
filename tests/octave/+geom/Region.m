classdef Region
  % A planar region: a closed Outline path and closed Holes paths, in the
  % frame UCS (the outline's). geom.Region (OUTLINE, {HOLE, ...}).

  properties
    UCS = geom.UCS ();
    Outline = [];
    Holes = {};
  end

  methods
    function r = Region (outline, holes)
      if (nargin < 1 || nargin > 2)
        error ('geom.Region: expected OUTLINE and a cell array of HOLES.');
      end
      if (nargin < 2)
        holes = {};
      end
      if (! iscell (holes))
        error ('geom.Region: HOLES must be a cell array of closed paths.');
      end
      r.Outline = loop (outline, 'geom.Region', 'OUTLINE');
      H = cell (1, numel (holes));
      for k = 1:numel (holes)
        H{k} = loop (holes{k}, 'geom.Region', sprintf ('hole %d', k));
      end
      r.Holes = H;
      r.UCS = r.Outline.UCS;
    end
  end

  methods (Static)
    function c = nest (loops)
      % Regions of closed loops in one plane: a loop inside an even number
      % of others is an outline, one inside an odd number a hole of the
      % smallest loop around it. Regions come in the order of their outlines.
      who = 'geom.Region.nest';
      if (! iscell (loops))
        error ('geom.Region.nest: LOOPS must be a cell array of closed loops.');
      end
      K = numel (loops);
      c = cell (1, 0);
      if (K == 0)
        return;
      end
      paths = cell (1, K);
      for k = 1:K
        paths{k} = loop (loops{k}, who, sprintf ('loop %d', k));
      end
      u = paths{1}.UCS;
      xy = cell (1, K);
      area = zeros (1, K);
      for k = 1:K
        paths{k} = paths{k}.into (u);
        [xy{k}, flat] = outline2d (paths{k});
        if (! flat)
          error ('geom.Region.nest: the loops do not lie in one plane.');
        end
        area(k) = abs (polyarea (xy{k}(:, 1), xy{k}(:, 2)));
      end
      inside = false (K);  % inside(i, j): loop j lies inside loop i
      for i = 1:K
        for j = 1:K
          if (i != j && area(i) > area(j))
            [in, on] = inpolygon (xy{j}(:, 1), xy{j}(:, 2), xy{i}(:, 1), xy{i}(:, 2));
            inside(i, j) = all (in) && any (in & ! on);
          end
        end
      end
      depth = sum (inside, 1);
      parent = zeros (1, K);
      for j = find (mod (depth, 2) == 1)
        around = find (inside(:, j).' & depth == depth(j) - 1);
        [~, s] = min (area(around));
        parent(j) = around(s);
      end
      for i = find (mod (depth, 2) == 0)
        c{end+1} = geom.Region (paths{i}, paths(parent == i));
      end
    end
  end

  methods (Hidden)
    function q = into (r, u)
      q = r;
      q.Outline = r.Outline.into (u);
      q.Holes = cellfun (@(h) h.into (u), r.Holes, 'UniformOutput', false);
      q.UCS = u;
    end
  end
end

function p = loop (q, who, what)
  if (isscalar (q) && isa (q, 'geom.Path'))
    p = q;
  elseif (isscalar (q) && (isa (q, 'geom.Polyline') || isa (q, 'geom.Spline')))
    p = geom.Path.fromsegs (q.worldsegs (), q.UCS, q.Closed);
  else
    error ('%s: %s must be a geom.Path.', who, what);
  end
  if (! p.Closed)
    error ('%s: %s is not closed.', who, what);
  end
end

% Points around a closed path in its own x and y, arcs and splines sampled;
% flat when the path's vertices, arc points and control points have z = 0.
function [xy, flat] = outline2d (p)
  V = p.Vertices;
  n = rows (V);
  M = p.Midpoints;
  S = p.Splines;
  z = [V(:, 3); M(! isnan (M(:, 1)), 3)];
  xy = zeros (0, 2);
  for i = 1:n
    a = V(i, 1:2);
    b = V(mod (i, n) + 1, 1:2);
    if (i <= numel (S) && ! isempty (S{i}))
      s = S{i};
      z = [z; s.ControlPoints(:, 3)];
      [t0, t1] = s.domain ();
      X = s.evaluate (t0 + (t1 - t0) * (0:31).' / 32);
      xy = [xy; X(:, 1:2)];
    elseif (! isnan (M(i, 1)))
      xy = [xy; arcpoints(a, M(i, 1:2), b)];
    else
      xy = [xy; a];
    end
  end
  flat = all (abs (z) <= 1e-9 * max ([1; abs(V(:)); abs(xy(:))]));
end

% Sixteen points from a towards b on the circle through a, m and b.
function P = arcpoints (a, m, b)
  d = 2 * (a(1) * (m(2) - b(2)) + m(1) * (b(2) - a(2)) + b(1) * (a(2) - m(2)));
  if (abs (d) <= 1e-12 * max (1, max (abs ([a m b]))) ^ 2)
    P = a;
    return;
  end
  q = [sum(a .^ 2), sum(m .^ 2), sum(b .^ 2)];
  c = [q(1) * (m(2) - b(2)) + q(2) * (b(2) - a(2)) + q(3) * (a(2) - m(2)), ...
       q(1) * (b(1) - m(1)) + q(2) * (a(1) - b(1)) + q(3) * (m(1) - a(1))] / d;
  r = norm (a - c);
  t = @(p) atan2 (p(2) - c(2), p(1) - c(1));
  sweep = mod (t(b) - t(a), 2 * pi);
  if (mod (t(m) - t(a), 2 * pi) > sweep)
    sweep -= 2 * pi;
  end
  s = t(a) + sweep * (0:15).' / 16;
  P = c + r * [cos(s), sin(s)];
end
