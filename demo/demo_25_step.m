function demo_25_step ()
  % Choosing edges by their report, rounding them, and trading the part as
  % a STEP file with a name and a colour.
  out = outdir ();

  part = demopart ();
  e = __occt__ ('edges', 'demo', part);
  hole = find (strcmp (e{1}, 'circle'))';
  printf ('edges    %d, of which circles (the hole''s rims) %s\n', numel (e{1}), mat2str (hole));
  r = __occt__ ('fillet', 'demo', part, hole, 2);
  part = r{1};

  file = fullfile (out, 'part.step');
  __occt__ ('writestep', 'demo', part, file, 'demo part', [0.8 0.4 0.1], {'plate'});
  s = dir (file);
  printf ('wrote    %s (%d bytes)\n', file, s.bytes);

  r = __occt__ ('readstep', 'demo', file);
  [back, colours, names] = r{:};
  printf ('read     %d solid named ''%s'', colour %s (sRGB), volume %.4f mm^3\n', ...
          __occt__ ('count', 'demo', back, 'solid'), names{1}, mat2str (colours, 4), ...
          __occt__ ('volume', 'demo', back, 1e-9));

  % The filleted edges: those that bound the rounded (torus) faces.
  f = __occt__ ('faces', 'demo', back);
  e = __occt__ ('edges', 'demo', back);
  round = find (strcmp (f{1}, 'torus'))';
  rims = find (cellfun (@(k) any (ismember (k, round)), e{5}))';
  printf ('fillets  %d torus faces %s, bounded by edges %s\n', numel (round), ...
          mat2str (round), mat2str (rims));
  for k = rims
    printf ('         edge %2d: %-7s z %.1f..%.1f%s\n', k, e{1}{k}, e{3}(k, 3), e{3}(k, 6), ...
            ifelse (e{4}(k), ' (seam)', ''));
  end
end

function v = ifelse (c, a, b)
  if (c)
    v = a;
  else
    v = b;
  end
end
