classdef Polyline
  % A planar polyline in the plane of UCS: Vertices rows (x, y, bulge), the
  % bulge being that of the segment that starts at the vertex.
  % geom.Polyline (V, "Closed", c, "UCS", u).

  properties
    UCS = geom.UCS ();
    Vertices = zeros (0, 3);
    Closed = false;
  end

  methods
    function p = Polyline (V, varargin)
      who = 'geom.Polyline';
      if (nargin < 1)
        error ('geom.Polyline: expected the vertices V.');
      end
      o = __geomoptions__ (varargin, {'Closed', 'UCS'}, who);
      if (! isnumeric (V) || ! isreal (V) || ! any (columns (V) == [2 3]) || rows (V) < 2 ...
          || ! all (isfinite (V(:))))
        error ('geom.Polyline: V must be a real finite matrix of two or three columns and at least two rows.');
      end
      V = double (V);
      V(:, end+1:3) = 0;
      p.Vertices = V;
      if (isfield (o, 'Closed'))
        p.Closed = __geomflag__ (o.Closed, who);
      end
      if (isfield (o, 'UCS'))
        p.UCS = __geomucs__ (o.UCS, who);
      end
    end
  end

  methods (Hidden)
    function segs = worldsegs (p)
      % The segments in world coordinates: a bulge becomes the arc's midpoint.
      V = p.Vertices;
      n = rows (V);
      ns = n - 1 + p.Closed;
      segs = struct ('kind', {}, 'a', {}, 'm', {}, 'b', {}, 'spl', {});
      for i = 1:ns
        a = V(i, 1:2);
        b = V(mod (i, n) + 1, 1:2);
        c = b - a;
        m = NaN (1, 3);
        kind = 0;
        if (V(i, 3) != 0 && norm (c) > 0)
          % The sagitta is bulge times half the chord, to the right of a -> b.
          kind = 1;
          m = p.UCS.toworld ((a + b) / 2 + V(i, 3) * [c(2), -c(1)] / 2);
        end
        segs(end+1) = struct ('kind', kind, 'a', p.UCS.toworld (a), 'm', m, ...
                              'b', p.UCS.toworld (b), 'spl', {[]});
      end
    end

    function q = into (p, u)
      % The same polyline with its vertices in the plane of u.
      V = p.Vertices;
      W = p.UCS.toworld (V(:, 1:2));
      L = u.tolocal (W);
      if (any (abs (L(:, 3)) > 1e-9 * max (1, max (abs (W(:))))))
        error ('__into__: the polyline does not lie in the plane of U.');
      end
      n0 = p.UCS.dirworld ([0 0 1]);
      n1 = u.dirworld ([0 0 1]);
      c = dot (n0, n1) / (norm (n0) * norm (n1));
      if (any (V(:, 3) != 0) && abs (abs (c) - 1) > 1e-9)
        error ('__into__: the polyline does not lie in the plane of U.');
      end
      q = p;
      % Seen from the other side an arc turns the other way.
      turn = 1 - 2 * (c < 0);
      q.Vertices = [L(:, 1:2), turn * V(:, 3)];
      q.UCS = u;
    end
  end
end
