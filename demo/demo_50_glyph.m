function demo_50_glyph ()
  % Text to engrave: a part number set in DejaVu Sans, its capital H 5 units
  % tall with the baseline on y = 0, as planar faces in shape data.
  text = 'PN 4711-B';
  for style = 0:3
    [data, box] = __glyphcut__ ('demo', text, 'DejaVu Sans', style, 5, true);
    box = round (box * 1000) / 1000 + 0;  % no -0.000 from the box's tolerance
    printf ('%-11s ''%s'': %2d faces, box [%.3f %.3f] to [%.3f %.3f], %d bytes\n', ...
            {'regular', 'bold', 'italic', 'bold italic'}{style + 1}, text, ...
            __occt__ ('count', 'demo', data, 'face'), box, numel (data));
  end
  % The letters are faces in the XY plane: __occt__ reads them back as is.
  printf ('valid shape: %d, solids: %d\n', __occt__ ('valid', 'demo', data), ...
          __occt__ ('count', 'demo', data, 'solid'));
  [data, box] = __glyphcut__ ('demo', '   ', 'DejaVu Sans', 0, 5, true);
  printf ('blanks only: %dx%d data, box [%g %g %g %g]\n', size (data), box);

  printf ('\nErrors as a user sees them:\n');
  attempts = {{'demo', text, 'No Such Font', 0, 5, true}
              {'demo', text, 'DejaVu Sans', 7, 5, true}
              {'demo', text, 'DejaVu Sans', 0, 0, true}};
  for k = 1:numel (attempts)
    try
      __glyphcut__ (attempts{k}{:});
    catch err
      printf ('  %s\n', err.message);
    end
  end
end
