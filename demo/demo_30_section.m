function demo_30_section ()
  % Cross-sections of the demo part (a plate with a hole) through its hole,
  % as regions of line, arc and spline pieces in each frame's coordinates.
  part = demopart ();

  % Across the plate at half its thickness: one region with the hole in it.
  show ('flat, z = 4', __occt__ ('section', 'demo', part, [0 0 4; 1 0 0; 0 1 0; 0 0 1]));
  % Upright along the plate through the hole's axis: the hole splits it in two.
  % The frame's x runs along world x, its normal along world y, its y up.
  show ('upright, y = 25', __occt__ ('section', 'demo', part, [0 25 0; 1 0 0; 0 0 1; 0 -1 0]));
  % Tilted 30 degrees about x: a band through the plate, split by the hole,
  % whose wall shows as elliptic (rational spline) pieces.
  t = 30 * pi / 180;
  show ('tilted 30 degrees', __occt__ ('section', 'demo', part, ...
                                       [40 25 4; 1 0 0; 0 cos(t) sin(t); 0 -sin(t) cos(t)]));
  % Above the plate: nothing.
  show ('above, z = 20', __occt__ ('section', 'demo', part, [0 0 20; 1 0 0; 0 1 0; 0 0 1]));
end

function show (name, regions)
  printf ('section %s: %d region(s)\n', name, numel (regions));
  for i = 1:numel (regions)
    printf ('  region %d outline:\n', i);
    loop (regions{i}.outline);
    for k = 1:numel (regions{i}.holes)
      printf ('  region %d hole %d:\n', i, k);
      loop (regions{i}.holes{k});
    end
  end
end

function loop (pieces)
  for p = pieces
    q = p{1};
    q.points = round (q.points * 1e9) / 1e9 + 0;  % no -0 or rounding noise
    switch (q.type)
      case 'line'
        printf ('    line   (%g, %g) to (%g, %g)\n', q.points(1,1:2), q.points(2,1:2));
      case 'arc'
        printf ('    arc    (%g, %g) through (%g, %g) to (%g, %g)\n', ...
                q.points(1,1:2), q.points(2,1:2), q.points(3,1:2));
      otherwise
        printf ('    spline degree %d, %d poles, (%g, %g) to (%g, %g)\n', q.degree, ...
                rows (q.points), q.points(1,1:2), q.points(end,1:2));
    end
  end
end
