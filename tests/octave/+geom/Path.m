classdef Path
  % A chain of segments through Vertices in the frame UCS. Segment i runs
  % from vertex i to the next (the last one back to the first when Closed):
  % a spline when Splines{i} is a geom.Spline (given in the path's frame),
  % else the arc through Midpoints(i, :), or straight when that row is NaN.
  % geom.Path (P, "Closed", c, "Midpoints", M, "Splines", S, "UCS", u).

  properties
    UCS = geom.UCS ();
    Vertices = zeros (0, 3);
    Midpoints = zeros (0, 3);
    Splines = {};
    Closed = false;
  end

  methods
    function p = Path (P, varargin)
      who = 'geom.Path';
      if (nargin < 1)
        error ('geom.Path: expected the vertices P.');
      end
      o = __geomoptions__ (varargin, {'Closed', 'Midpoints', 'Splines', 'UCS'}, who);
      if (! isnumeric (P) || ! isreal (P) || ! any (columns (P) == [2 3]) || isempty (P) ...
          || ! all (isfinite (P(:))))
        error ('geom.Path: P must be a real finite matrix of two or three columns.');
      end
      P = double (P);
      P(:, end+1:3) = 0;
      if (isfield (o, 'Closed'))
        p.Closed = __geomflag__ (o.Closed, who);
      end
      n = rows (P);
      ns = n - 1 + p.Closed;
      S = {};
      if (isfield (o, 'Splines'))
        S = o.Splines;
        if (! iscell (S) || numel (S) > ns)
          error ('geom.Path: Splines must be a cell array of at most one entry per segment.');
        end
        for i = 1:numel (S)
          if (! isempty (S{i}) && ! (isa (S{i}, 'geom.Spline') && isscalar (S{i})))
            error ('geom.Path: each entry of Splines must be empty or a geom.Spline.');
          end
        end
        S = reshape (S, 1, []);
      end
      % One vertex is a loop only when its one segment is a spline.
      if (n < 2 && ! (p.Closed && numel (S) == 1 && ! isempty (S{1})))
        error ('geom.Path: P must hold at least two vertices.');
      end
      M = NaN (ns, 3);
      if (isfield (o, 'Midpoints'))
        G = o.Midpoints;
        if (! isnumeric (G) || ! isreal (G) || rows (G) != ns || ! any (columns (G) == [2 3]))
          error ('geom.Path: Midpoints must be a real matrix of one row per segment.');
        end
        G = double (G);
        G(:, end+1:3) = 0;
        arc = ! isnan (G(:, 1));
        if (! all (all (isfinite (G(arc, :)))))
          error ('geom.Path: Midpoints must be finite or start with NaN.');
        end
        M(arc, :) = G(arc, :);
      end
      p.Vertices = P;
      p.Midpoints = M;
      p.Splines = S;
      if (isfield (o, 'UCS'))
        p.UCS = __geomucs__ (o.UCS, who);
      end
    end
  end

  methods (Static)
    function c = chain (pieces)
      % Joins pieces end to end, in world coordinates, reversing pieces as
      % needed; each chain is one path in the frame of its first piece,
      % Closed when it ends where it starts. Closed pieces stay alone.
      who = 'geom.Path.chain';
      if (! iscell (pieces))
        error ('geom.Path.chain: PIECES must be a cell array of geom.Polyline, geom.Path and geom.Spline objects.');
      end
      K = numel (pieces);
      segs = cell (1, K);
      closed = false (1, K);
      pts = zeros (0, 3);
      for k = 1:K
        q = pieces{k};
        if (! isscalar (q) || ! (isa (q, 'geom.Polyline') || isa (q, 'geom.Path') || isa (q, 'geom.Spline')))
          error ('geom.Path.chain: piece %d is not a geom.Polyline, geom.Path or geom.Spline.', k);
        end
        segs{k} = q.worldsegs ();
        closed(k) = q.Closed;
        pts = [pts; vertcat(segs{k}.a); vertcat(segs{k}.b)];
      end
      tol = 1e-9 * max ([1; abs(pts(:))]);
      c = cell (1, 0);
      used = false (1, K);
      for k = 1:K
        if (used(k))
          continue;
        end
        used(k) = true;
        cur = segs{k};
        if (closed(k))
          c{end+1} = geom.Path.fromsegs (cur, pieces{k}.UCS, true);
          continue;
        end
        while (! closes (cur, tol))
          hit = false;
          for j = find (! used & ! closed)
            s = segs{j};
            if (near (cur(end).b, s(1).a, tol))
              cur = [cur, s];
            elseif (near (cur(end).b, s(end).b, tol))
              cur = [cur, backwards(s)];
            elseif (near (cur(1).a, s(end).b, tol))
              cur = [s, cur];
            elseif (near (cur(1).a, s(1).a, tol))
              cur = [backwards(s), cur];
            else
              continue;
            end
            used(j) = true;
            hit = true;
            break;
          end
          if (! hit)
            break;
          end
        end
        c{end+1} = geom.Path.fromsegs (cur, pieces{k}.UCS, closes (cur, tol));
      end
    end
  end

  methods (Static, Hidden)
    function p = fromsegs (segs, u, closed)
      % A path in the frame u through world segments.
      ns = numel (segs);
      V = u.tolocal (vertcat (segs.a));
      if (! closed)
        V = [V; u.tolocal(segs(end).b)];
      end
      M = NaN (ns, 3);
      S = cell (1, ns);
      for i = 1:ns
        if (segs(i).kind == 1)
          M(i, :) = u.tolocal (segs(i).m);
        elseif (segs(i).kind == 2)
          S{i} = segs(i).spl.into (u);
        end
      end
      if (all (cellfun ('isempty', S)))
        S = {};
      end
      p = geom.Path (V, 'Closed', closed, 'Midpoints', M, 'Splines', S, 'UCS', u);
    end
  end

  methods (Hidden)
    function segs = worldsegs (p)
      V = p.Vertices;
      n = rows (V);
      ns = n - 1 + p.Closed;
      S = p.Splines;
      segs = struct ('kind', {}, 'a', {}, 'm', {}, 'b', {}, 'spl', {});
      for i = 1:ns
        a = p.UCS.toworld (V(i, :));
        b = p.UCS.toworld (V(mod (i, n) + 1, :));
        if (i <= numel (S) && ! isempty (S{i}))
          s = S{i};
          s.UCS = p.UCS;
          segs(end+1) = struct ('kind', 2, 'a', a, 'm', NaN (1, 3), 'b', b, 'spl', {s.into(geom.UCS ())});
        elseif (! isnan (p.Midpoints(i, 1)))
          segs(end+1) = struct ('kind', 1, 'a', a, 'm', p.UCS.toworld (p.Midpoints(i, :)), 'b', b, 'spl', {[]});
        else
          segs(end+1) = struct ('kind', 0, 'a', a, 'm', NaN (1, 3), 'b', b, 'spl', {[]});
        end
      end
    end

    function q = into (p, u)
      % The same path with its coordinates in the frame u.
      q = p;
      q.Vertices = u.tolocal (p.UCS.toworld (p.Vertices));
      M = p.Midpoints;
      arc = ! isnan (M(:, 1));
      M(arc, :) = u.tolocal (p.UCS.toworld (M(arc, :)));
      q.Midpoints = M;
      S = p.Splines;
      for i = 1:numel (S)
        if (! isempty (S{i}))
          s = S{i};
          s.UCS = p.UCS;
          S{i} = s.into (u);
        end
      end
      q.Splines = S;
      q.UCS = u;
    end
  end
end

function tf = near (a, b, tol)
  tf = all (abs (a - b) <= tol);
end

function tf = closes (segs, tol)
  tf = near (segs(1).a, segs(end).b, tol) && ! (numel (segs) == 1 && segs(1).kind == 0);
end

function s = backwards (s)
  s = fliplr (s);
  for i = 1:numel (s)
    [s(i).a, s(i).b] = deal (s(i).b, s(i).a);
    if (s(i).kind == 2)
      s(i).spl = s(i).spl.reverse ();
    end
  end
end
