function demo_10_solid ()
  % A plate with a hole, made from primitives and transforms with __occt__.
  plate = __occt__ ('box', 'demo', 80, 50, 8);
  % The hole's tool: a cylinder stood up through the plate's middle.
  pin = __occt__ ('cylinder', 'demo', 10, 20);
  pin = __occt__ ('translate', 'demo', pin, [40 25 -6]);
  try
    r = __occt__ ('cut', 'demo', plate, pin);
    part = r{1};
  catch
    % Before booleans exist the demo shows the two solids side by side.
    part = pin;
  end
  report ('plate', plate);
  report ('part', part);
  % Turned a quarter about z and placed on a frame, it stays valid.
  moved = __occt__ ('rotate', 'demo', part, 90, [0 0 1], [40 25 0]);
  moved = __occt__ ('place', 'demo', moved, [100 0 0; 1 0 0; 0 1 0; 0 0 1]);
  report ('moved', moved);

  printf ('\nErrors as a user sees them:\n');
  try
    __occt__ ('box', 'solid.box', 1, 2);
  catch err
    printf ('  %s\n', err.message);
  end
  damaged = part;
  damaged(100) = bitxor (damaged(100), uint8 (1));
  try
    __occt__ ('valid', 'solid.Shape.valid', damaged);
  catch err
    printf ('  %s\n', err.message);
  end
end

function report (name, s)
  count = @(kind) __occt__ ('count', 'demo', s, kind);
  printf ('%-6s %d solid(s), %d faces, %d edges, %d vertices\n', name, ...
          count ('solid'), count ('face'), count ('edge'), count ('vertex'));
  printf ('       box [%g %g %g] to [%g %g %g], valid: %d, shape data: %d bytes\n', ...
          __occt__ ('bbox', 'demo', s), __occt__ ('valid', 'demo', s), numel (s));
end
