function demo_90_fit ()
  % A traced outline, as from a scan: a 60 x 40 plate with corners rounded
  % to radius 8 and a hole of radius 6, sampled every 0.5 with up to 0.05
  % of noise. Fitted back into lines, arcs and splines within 0.2; corners
  % are found where the outline turns by more than 30 degrees (pi/6, "fit"
  % takes radians) over a feature length of 2.
  rand ('state', 90);
  outline = rounded (60, 40, 8, 0.5);
  outline += 0.05 * (2 * rand (size (outline)) - 1);
  a = 2 * pi * (0:99)' / 100;
  hole = [20 + 6 * cos(a), 20 - 6 * sin(a)];  % traced clockwise
  hole += 0.05 * (2 * rand (size (hole)) - 1);
  printf ('traced: outline %d points, hole %d points\n', rows (outline), rows (hole));

  names = {'lines only', 'lines and arcs', 'lines, arcs and splines'};
  for mode = 1:3
    printf ('mode %d, %s:\n', mode, names{mode});
    show ('outline', __mesh__ ('fit', 'demo', outline, true, mode, 0.2, pi / 6, 2), mode > 1);
    show ('hole', __mesh__ ('fit', 'demo', hole, true, mode, 0.2, pi / 6, 2), mode > 1);
  end
end

function p = rounded (w, h, r, step)
  % Counter-clockwise from the bottom side, one point every STEP.
  c = [w-r, r; w-r, h-r; r, h-r; r, r];
  p = zeros (0, 2);
  for q = 1:4
    a0 = -pi / 2 + (q - 1) * pi / 2;
    from = c(mod (q - 2, 4) + 1, :) + r * [cos(a0), sin(a0)];
    to = c(q, :) + r * [cos(a0), sin(a0)];
    n = ceil (norm (to - from) / step);
    p = [p; from + (0:n-1)' / n .* (to - from)];
    m = ceil (r * pi / 2 / step);
    a = a0 + (0:m-1)' * (pi / 2) / m;
    p = [p; c(q, :) + r * [cos(a), sin(a)]];
  end
end

function show (name, pieces, detail)
  types = cellfun (@(q) q.type, pieces, 'UniformOutput', false);
  printf ('  %s: %d pieces (%d lines, %d arcs, %d splines)\n', name, numel (pieces), ...
          sum (strcmp (types, 'line')), sum (strcmp (types, 'arc')), sum (strcmp (types, 'spline')));
  if (! detail)
    return;
  end
  for k = 1:numel (pieces)
    q = pieces{k};
    from = num (q.points(1, :));
    to = num (q.points(end, :));
    switch (q.type)
      case 'line'
        printf ('    line   %s to %s, length %.2f\n', from, to, norm (q.points(2, :) - q.points(1, :)));
      case 'arc'
        [c, r, turn] = circle (q.points);
        printf ('    arc    %s to %s, centre %s, radius %.2f, turning %.1f degrees\n', ...
                from, to, num (c), r, turn);
      case 'spline'
        printf ('    spline %s to %s, %d control points, %d knots\n', from, to, ...
                rows (q.points), numel (q.knots));
    end
  end
end

function [c, r, turn] = circle (p)
  % The circle through an arc's start, middle and end, and its signed turn
  % (counter-clockwise positive).
  a = p(1, :) - p(2, :);
  b = p(3, :) - p(2, :);
  d = 2 * (a(1) * b(2) - a(2) * b(1));
  c = p(2, :) + [b(2) * dot(a, a) - a(2) * dot(b, b), a(1) * dot(b, b) - b(1) * dot(a, a)] / d;
  r = norm (p(1, :) - c);
  u = p(1, :) - c;
  v = p(2, :) - c;
  half = atan2 (u(1) * v(2) - u(2) * v(1), dot (u, v));
  turn = 2 * half * 180 / pi;
end

function s = num (p)
  p = round (p * 100) / 100 + 0;  % no -0.00
  s = sprintf ('(%.2f, %.2f)', p(1), p(2));
end
