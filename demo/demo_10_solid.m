function demo_10_solid ()
  % A plate with a hole and a slot, made with __occt__: primitives,
  % transforms, booleans and fillets, with the lineage of every result.
  plate = __occt__ ('box', 'demo', 80, 50, 8);
  % The hole's tool: a cylinder stood up through the plate's middle.
  pin = __occt__ ('cylinder', 'demo', 10, 20);
  pin = __occt__ ('translate', 'demo', pin, [40 25 -6]);
  r = __occt__ ('cut', 'demo', plate, pin);
  part = r{1};
  report ('plate', plate);
  report ('holed', part);
  lineage ('cut plate by pin', r{2});

  % Round both rims of the hole.
  rims = holerims (part, [40 25], 10);
  printf ('hole rims are edges %s\n', mat2str (rims));
  r = __occt__ ('fillet', 'demo', part, rims, 1.5);
  part = r{1};
  report ('rounded', part);
  lineage ('fillet', r{2});

  % A slot with round ends: a bar and two pins fused into one tool.
  bar = __occt__ ('translate', 'demo', __occt__ ('box', 'demo', 6, 20, 20), [62 15 -6]);
  ends = cell (1, 2);
  for k = 1:2
    ends{k} = __occt__ ('translate', 'demo', __occt__ ('cylinder', 'demo', 3, 20), ...
                        [65 15+20*(k-1) -6]);
  end
  r = __occt__ ('fuse', 'demo', bar, ends{:});
  slot = r{1};
  lineage ('fuse bar and two pins', r{2});
  r = __occt__ ('cut', 'demo', part, slot);
  part = r{1};
  report ('slotted', part);
  lineage ('cut by slot', r{2});

  % Turned a quarter about z and placed on a frame, it stays valid.
  moved = __occt__ ('rotate', 'demo', part, 90, [0 0 1], [40 25 0]);
  moved = __occt__ ('place', 'demo', moved, [100 0 0; 1 0 0; 0 1 0; 0 0 1]);
  report ('moved', moved);

  % Boxes apart stay untouched and come first; overlapping ones are fused.
  unit = __occt__ ('box', 'demo', 1, 1, 1);
  r = __occt__ ('fuse', 'demo', unit, __occt__ ('translate', 'demo', unit, [10 0 0]), ...
                __occt__ ('translate', 'demo', unit, [0.5 0.5 0.5]));
  lineage ('fuse of boxes at 0, 10 and 0.5', r{2});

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
  try
    __occt__ ('fillet', 'solid.Shape.fillet', unit, 1:12, 0.7);
  catch err
    printf ('  %s\n', err.message);
  end
  try
    __occt__ ('fillet', 'solid.Shape.fillet', unit, 13, 0.1);
  catch err
    printf ('  %s\n', err.message);
  end
end

function report (name, s)
  count = @(kind) __occt__ ('count', 'demo', s, kind);
  printf ('%-8s %d solid(s), %d faces, %d edges, %d vertices\n', name, ...
          count ('solid'), count ('face'), count ('edge'), count ('vertex'));
  printf ('         box [%g %g %g] to [%g %g %g], valid: %d, shape data: %d bytes\n', ...
          __occt__ ('bbox', 'demo', s), __occt__ ('valid', 'demo', s), numel (s));
end

function lineage (what, m)
  % One row per result solid: the input solids it came from.
  printf ('lineage of %s:', what);
  for i = 1:rows (m)
    printf (' solid %d <- inputs [%s];', i, strtrim (sprintf ('%d ', m(i, m(i,:) > 0))));
  end
  printf ('\n');
end

function rims = holerims (part, centre, radius)
  % Edge numbers come from the edge map; without an edge report at hand, an
  % edge shows itself by what a small trial fillet takes away from it.
  rims = [];
  for e = 1:__occt__ ('count', 'demo', part, 'edge')
    try
      r = __occt__ ('fillet', 'demo', part, e, 0.5);
    catch
      continue;   % the hole's seam cannot be rounded
    end
    gone = __occt__ ('cut', 'demo', part, r{1});
    b = __occt__ ('bbox', 'demo', gone{1});
    if (all (abs (b([1 2]) - (centre - radius)) < 1) && all (abs (b([4 5]) - (centre + radius)) < 1))
      rims(end+1) = e;
    end
  end
end
