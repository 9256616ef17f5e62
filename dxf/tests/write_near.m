function write_near (expected, chains, tol, what)
  % write_near (EXPECTED, CHAINS, TOL, WHAT): every row of EXPECTED (Kx3)
  % lies within TOL of one of the polylines in the cell CHAINS (Nx3 each;
  % a chain whose z is NaN is compared in x and y only).
  for i = 1:rows (expected)
    p = expected(i, :);
    best = Inf;
    for c = chains
      P = c{1};
      q = p;
      if (any (isnan (P(:, 3))))
        % A reader that gives x and y only.
        P = P(:, 1:2);
        q = p(1:2);
      end
      if (rows (P) == 1)
        best = min (best, norm (P - q));
        continue;
      end
      A = P(1:end-1, :);
      D = P(2:end, :) - A;
      t = sum ((q - A) .* D, 2) ./ max (sum (D .^ 2, 2), realmin);
      t = min (max (t, 0), 1);
      best = min ([best; sqrt(sum ((A + t .* D - q) .^ 2, 2))]);
    end
    assert (best <= tol, '%s: the point %s lies %g from what was read', what, mat2str (p, 6), best);
  end
end
