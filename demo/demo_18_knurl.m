function demo_18_knurl ()
  % A knob with a diamond knurl, made with __occt__ "knurl": a grip of
  % radius 12 and length 15 bored for a 6 mm shaft, its outside cut with
  % two crossing sets of grooves at 30 and -30 degrees, both ends chamfered.
  grip = __occt__ ('cylinder', 'demo', 12, 15);
  bore = __occt__ ('translate', 'demo', __occt__ ('cylinder', 'demo', 3, 25), [0 0 -5]);
  r = __occt__ ('cut', 'demo', grip, bore);
  knob = r{1};
  % Face 1 is the grip's outside; no edge named, so the chamfer of 1 goes
  % to every free end.
  tic;
  r = __occt__ ('knurl', 'demo', knob, 1, 1.5, 0, [30 -30], false, 90, [0 2 1]);
  took = toc;
  knurled = r{1};
  printf ('knob before: %d faces, volume %.4f\n', __occt__ ('count', 'demo', knob, 'face'), ...
          __occt__ ('volume', 'demo', knob, 1e-6));
  printf ('knurled in %.1f s: valid %d, %d faces, volume %.4f, lineage %s\n', took, ...
          __occt__ ('valid', 'demo', knurled), __occt__ ('count', 'demo', knurled, 'face'), ...
          __occt__ ('volume', 'demo', knurled, 1e-6), mat2str (r{2}));

  printf ('\nErrors as a user sees them:\n');
  try
    __occt__ ('knurl', 'solid.Shape.knurl', knob, 4, 1.5, 0, [30 -30], false, 90, []);
  catch err
    printf ('  %s\n', err.message);
  end
  try
    __occt__ ('knurl', 'solid.Shape.knurl', knob, 1, 1.5, 2, [30 -30], false, 90, []);
  catch err
    printf ('  %s\n', err.message);
  end
end
