classdef UCS
  % A coordinate frame: the point (x, y, z) of the frame lies at
  % Origin + x XAxis + y YAxis + z Normal (rows 1x3).
  %
  % geom.UCS () is the world frame; geom.UCS (NORMAL, ORIGIN, XPOINT) has its
  % normal along NORMAL and its x axis towards XPOINT, projected into the plane.

  properties
    Origin = [0 0 0];
    XAxis = [1 0 0];
    YAxis = [0 1 0];
    Normal = [0 0 1];
  end

  methods
    function u = UCS (normal, origin, xpoint)
      if (nargin == 0)
        return;
      end
      if (nargin != 3)
        error ('geom.UCS: expected no arguments, or NORMAL, ORIGIN and XPOINT.');
      end
      n = row3 (normal, 'NORMAL');
      o = row3 (origin, 'ORIGIN');
      p = row3 (xpoint, 'XPOINT');
      if (norm (n) == 0)
        error ('geom.UCS: NORMAL must not be the zero vector.');
      end
      n = n / norm (n);
      x = p - o;
      x -= dot (x, n) * n;
      if (norm (x) <= 1e-12 * max (1, norm (p - o)))
        error ('geom.UCS: XPOINT must not lie on the normal through ORIGIN.');
      end
      x /= norm (x);
      u.Origin = o;
      u.XAxis = x;
      u.YAxis = cross (n, x);
      u.Normal = n;
    end

    function W = toworld (u, P)
      % World points of the frame's points P (nx2 or nx3).
      P = pad3 (P);
      W = vec3 (u.Origin) + P * u.axes ();
    end

    function P = tolocal (u, W)
      % The frame's coordinates of world points W (nx3).
      P = (pad3 (W) - vec3 (u.Origin)) / u.axes ();
    end

    function D = dirworld (u, T)
      % World directions of the frame's directions T.
      D = pad3 (T) * u.axes ();
    end

    function T = dirlocal (u, D)
      T = pad3 (D) / u.axes ();
    end

    function tf = isidentity (u)
      tf = isequal (u.Origin, [0 0 0]) && isequal (u.XAxis, [1 0 0]) ...
           && isequal (u.YAxis, [0 1 0]) && isequal (u.Normal, [0 0 1]);
    end
  end

  methods (Hidden)
    function M = axes (u)
      M = [vec3(u.XAxis); vec3(u.YAxis); vec3(u.Normal)];
    end
  end
end

function v = row3 (v, name)
  if (! isnumeric (v) || ! isreal (v) || numel (v) != 3 || ! all (isfinite (v(:))))
    error ('geom.UCS: %s must be a real finite vector of three elements.', name);
  end
  v = double (v(:).');
end

function P = pad3 (P)
  P = double (P);
  if (columns (P) < 3)
    P(:, end+1:3) = 0;
  end
  P = P(:, 1:3);
end

function v = vec3 (v)
  v = double (v(:).');
  v(end+1:3) = 0;
  v = v(1:3);
end
