classdef Spline
  % A NURBS curve in the frame UCS. Made from fit points by a global cubic
  % interpolation, geom.Spline (F, "Tangents", T, "Closed", c, "UCS", u), or
  % from control data by geom.Spline.nurbs (P, KNOTS, WEIGHTS, "UCS", u).

  properties
    UCS = geom.UCS ();
    Degree = 3;
    Knots = zeros (1, 0);
    Weights = zeros (0, 1);
    ControlPoints = zeros (0, 3);
    FitPoints = zeros (0, 3);
    Tangents = NaN (2, 3);  % start, end; a NaN row means none
    Closed = false;
  end

  methods
    function s = Spline (F, varargin)
      if (nargin == 0)
        return;
      end
      who = 'geom.Spline';
      o = __geomoptions__ (varargin, {'Tangents', 'Closed', 'UCS'}, who);
      F = points (F, who, 'F');
      if (isfield (o, 'Closed'))
        s.Closed = __geomflag__ (o.Closed, who);
      end
      if (isfield (o, 'UCS'))
        s.UCS = __geomucs__ (o.UCS, who);
      end
      if (isfield (o, 'Tangents'))
        T = o.Tangents;
        if (! isnumeric (T) || ! isreal (T) || rows (T) != 2 || ! any (columns (T) == [2 3]))
          error ('geom.Spline: Tangents must be a 2x2 or 2x3 real matrix.');
        end
        T = double (T);
        T(:, end+1:3) = 0;
        T(isnan (T(:, 1)), :) = NaN;
        s.Tangents = T;
      end
      if (s.Closed)
        % A closing point that repeats the first is the seam itself.
        if (rows (F) > 1 && isequal (F(1, :), F(end, :)))
          F(end, :) = [];
        end
        if (rows (F) < 3)
          error ('geom.Spline: a closed spline needs at least three distinct fit points.');
        end
        [P, U] = fitclosed ([F; F(1, :)]);
      else
        if (rows (F) < 2)
          error ('geom.Spline: F must hold at least two fit points.');
        end
        [P, U] = fitopen (F, s.Tangents);
      end
      s.Degree = 3;
      s.FitPoints = F;
      s.ControlPoints = P;
      s.Knots = U;
      s.Weights = ones (rows (P), 1);
    end

    function [a, b] = domain (s)
      p = s.Degree;
      a = s.Knots(p + 1);
      b = s.Knots(end - p);
    end

    function X = evaluate (s, t)
      % Points of the curve at the parameters t, in the spline's frame.
      P = s.ControlPoints;
      if (isempty (P))
        error ('geom.Spline: the spline has no control points.');
      end
      P(:, end+1:3) = 0;
      w = s.Weights(:);
      if (numel (w) != rows (P))
        w = ones (rows (P), 1);
      end
      t = t(:);
      X = zeros (numel (t), 3);
      for k = 1:numel (t)
        N = basis (s.Knots, s.Degree, t(k), 0) .* w.';
        X(k, :) = N * P(:, 1:3) / sum (N);
      end
    end
  end

  methods (Static)
    function s = nurbs (P, knots, weights, varargin)
      who = 'geom.Spline.nurbs';
      if (nargin < 3)
        error ('geom.Spline.nurbs: expected P, KNOTS and WEIGHTS.');
      end
      o = __geomoptions__ (varargin, {'UCS'}, who);
      P = points (P, who, 'P');
      n = rows (P);
      if (! isnumeric (knots) || ! isreal (knots) || (! isvector (knots) && ! isempty (knots)))
        error ('geom.Spline.nurbs: KNOTS must be a real vector.');
      end
      knots = double (knots(:).');
      if (isempty (weights))
        weights = ones (n, 1);
      end
      if (! isnumeric (weights) || ! isreal (weights) || numel (weights) != n ...
          || ! all (isfinite (weights(:))) || any (weights(:) <= 0))
        error ('geom.Spline.nurbs: WEIGHTS must hold one positive finite weight per row of P.');
      end
      p = numel (knots) - n - 1;
      if (p < 1)
        error ('geom.Spline.nurbs: KNOTS must hold at least two more knots than P has rows.');
      end
      if (! all (isfinite (knots)) || any (diff (knots) < 0))
        error ('geom.Spline.nurbs: KNOTS must be finite and non-decreasing.');
      end
      if (! (knots(n + 1) > knots(p + 1)))
        error ('geom.Spline.nurbs: KNOTS leave the curve an empty domain.');
      end
      s = geom.Spline ();
      s.Degree = p;
      s.Knots = knots;
      s.Weights = double (weights(:));
      s.ControlPoints = P;
      if (isfield (o, 'UCS'))
        s.UCS = __geomucs__ (o.UCS, who);
      end
      [a, b] = s.domain ();
      e = s.evaluate ([a; b]);
      s.Closed = norm (e(1, :) - e(2, :)) <= 1e-9 * max (1, max (abs (P(:))));
    end
  end

  methods (Hidden)
    function r = reverse (s)
      % The same curve run from its end to its start.
      r = s;
      k = s.Knots;
      r.Knots = k(1) + k(end) - fliplr (k);
      r.ControlPoints = flipud (s.ControlPoints);
      r.Weights = flipud (s.Weights(:));
      r.FitPoints = flipud (s.FitPoints);
      r.Tangents = -flipud (s.Tangents);
    end

    function q = into (s, u)
      % The same curve with its coordinates in the frame u.
      q = s;
      q.ControlPoints = u.tolocal (s.UCS.toworld (s.ControlPoints));
      if (! isempty (s.FitPoints))
        q.FitPoints = u.tolocal (s.UCS.toworld (s.FitPoints));
      end
      T = s.Tangents;
      if (! isempty (T))
        none = isnan (T(:, 1));
        T(none, :) = 0;
        T = u.dirlocal (s.UCS.dirworld (T));
        T(none, :) = NaN;
        q.Tangents = T;
      end
      q.UCS = u;
    end

    function segs = worldsegs (s)
      w = s.into (geom.UCS ());
      [a, b] = w.domain ();
      e = w.evaluate ([a; b]);
      segs = struct ('kind', 2, 'a', e(1, :), 'm', NaN (1, 3), 'b', e(2, :), 'spl', {w});
    end
  end
end

% Interpolation of the rows of F at chord-length parameters with a clamped
% cubic; each end follows its tangent when given, else has no curvature.
function [P, U] = fitopen (F, T)
  [t, L, U] = params (F);
  n = rows (F);
  A = zeros (n + 2);
  B = zeros (n + 2, 3);
  for i = 1:n
    A(i, :) = basis (U, 3, t(i), 0);
    B(i, :) = F(i, :);
  end
  ends = [0 1];
  for e = 1:2
    r = n + e;
    if (! isnan (T(e, 1)) && norm (T(e, :)) > 0)
      A(r, :) = basis (U, 3, ends(e), 1);
      B(r, :) = L * T(e, :) / norm (T(e, :));
    else
      A(r, :) = basis (U, 3, ends(e), 2);
    end
  end
  P = A \ B;
  % A clamped curve starts and ends on its end points exactly.
  P([1 end], :) = F([1 end], :);
end

% Q repeats its first row at the end; the curve meets itself there with
% equal first and second derivatives.
function [P, U] = fitclosed (Q)
  [t, ~, U] = params (Q);
  n = rows (Q);
  A = zeros (n + 2);
  B = zeros (n + 2, 3);
  for i = 1:n
    A(i, :) = basis (U, 3, t(i), 0);
    B(i, :) = Q(i, :);
  end
  A(n + 1, :) = basis (U, 3, 0, 1) - basis (U, 3, 1, 1);
  A(n + 2, :) = basis (U, 3, 0, 2) - basis (U, 3, 1, 2);
  P = A \ B;
  P([1 end], :) = Q([1 1], :);
end

function [t, L, U] = params (F)
  d = sqrt (sum (diff (F) .^ 2, 2));
  if (any (d == 0))
    error ('geom.Spline: consecutive fit points must differ.');
  end
  L = sum (d);
  t = [0; cumsum(d) / L];
  t(end) = 1;
  U = [0 0 0 0, t(2:end-1).', 1 1 1 1];
end

% The B-spline basis of degree p on the knots U at t, or its derivative of
% order der. The last knot belongs to the last non-empty span.
function N = basis (U, p, t, der)
  m = numel (U);
  if (der > 0)
    N = zeros (1, m - p - 1);
    if (p == 0)
      return;
    end
    B = basis (U, p - 1, t, der - 1);
    for i = 1:m - p - 1
      a = U(i + p) - U(i);
      b = U(i + p + 1) - U(i + 1);
      if (a > 0)
        N(i) += p / a * B(i);
      end
      if (b > 0)
        N(i) -= p / b * B(i + 1);
      end
    end
    return;
  end
  N = zeros (1, m - 1);
  k = find (U(1:end-1) <= t & t < U(2:end), 1, 'last');
  if (isempty (k) && t == U(end))
    k = find (U(1:end-1) < U(2:end), 1, 'last');
  end
  N(k) = 1;
  for q = 1:p
    M = zeros (1, m - q - 1);
    for i = 1:m - q - 1
      a = U(i + q) - U(i);
      b = U(i + q + 1) - U(i + 1);
      v = 0;
      if (a > 0)
        v += (t - U(i)) / a * N(i);
      end
      if (b > 0)
        v += (U(i + q + 1) - t) / b * N(i + 1);
      end
      M(i) = v;
    end
    N = M;
  end
end

function P = points (P, who, name)
  if (! isnumeric (P) || ! isreal (P) || ! any (columns (P) == [2 3]) || isempty (P) ...
      || ! all (isfinite (P(:))))
    error ('%s: %s must be an nx2 or nx3 real finite matrix.', who, name);
  end
  P = double (P);
  P(:, end+1:3) = 0;
end
