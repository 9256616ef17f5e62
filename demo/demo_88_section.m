function demo_88_section ()
  % A 60 x 40 tube of height 20 with a 40 x 20 hole, and a 10 x 10 post
  % standing in the hole, cut half-way up. "section" cuts at z = 0, so the
  % mesh is moved down first.
  [V, F] = box ([0 0 60 40], false);
  [V2, F2] = box ([10 10 50 30], true);
  [V, F] = add (V, F, V2, F2);
  [V2, F2] = box ([25 15 35 25], false);
  [V, F] = add (V, F, V2, F2);
  V(:, 3) -= 10;
  [regions, open] = __mesh__ ('section', 'demo', V, F, 0);
  printf ('section of %d triangles at z = 10: %d regions, %d open chains\n', ...
          rows (F), numel (regions), numel (open));
  for k = 1:numel (regions)
    r = regions{k};
    printf ('  region %d: outline of %d points, area %g, holes: %d', k, ...
            rows (r.outline), area (r.outline), numel (r.holes));
    for h = 1:numel (r.holes)
      printf (' (%d points, area %g)', rows (r.holes{h}), area (r.holes{h}));
    end
    printf ('\n');
  end

  % The hull of two circles and a cloud of points between and above them:
  % arcs where it runs along a circle, lines between.
  rand ('state', 88);
  cloud = [10 + 30 * rand(40, 1), 5 + 20 * rand(40, 1)];
  pieces = __mesh__ ('hull', 'demo', cloud, [0 0 10 0 2*pi; 50 0 6 0 2*pi]);
  printf ('hull of two circles and %d points: %d pieces\n', rows (cloud), numel (pieces));
  for k = 1:numel (pieces)
    q = pieces{k};
    printf ('  %-4s (%6.2f, %6.2f) to (%6.2f, %6.2f)\n', q.type, q.points(1, :), q.points(end, :));
  end

  % A bow tie crosses itself once: its first and third sides.
  tie = [0 0; 10 10; 10 0; 0 10];
  printf ('crossings of a bow tie: %s\n', mat2str (__mesh__ ('crossings', 'demo', tie, true)));
end

function [V, F] = box (r, inward)
  % A closed box over the rectangle r = [x0 y0 x1 y1] from z = 0 to 20; the
  % walls of a cavity face inwards.
  p = [r(1) r(2); r(3) r(2); r(3) r(4); r(1) r(4)];
  if (inward)
    p = flipud (p);
  end
  V = [p, zeros(4, 1); p, 20 * ones(4, 1)];
  F = [1 2 6; 1 6 5; 2 3 7; 2 7 6; 3 4 8; 3 8 7; 4 1 5; 4 5 8; 1 3 2; 1 4 3; 5 6 7; 5 7 8];
end

function [V, F] = add (V, F, V2, F2)
  F = [F; F2 + rows(V)];
  V = [V; V2];
end

function a = area (p)
  a = abs (sum (p(:, 1) .* p([2:end 1], 2) - p([2:end 1], 1) .* p(:, 2))) / 2;
end
