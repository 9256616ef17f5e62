function p = polypath (v, closed)
  % polypath (V, CLOSED): a path struct of straight segments through the
  % rows of V, (x, y) at z = 0 or (x, y, z); closed unless CLOSED is false.
  n = rows (v);
  if (columns (v) == 2)
    v = [v zeros(n, 1)];
  end
  if (nargin < 2)
    closed = true;
  end
  p = struct ('vertices', v, 'midpoints', nan (n, 3), 'splines', {cell(1, n)}, ...
              'closed', closed);
end
