function r = write_records (file, section)
  % R = write_records (FILE, SECTION): the records of one section of a
  % written DXF file in order, each a struct with type (the value of its
  % group 0), codes and values (its other groups).
  [c, v] = write_groups (file);
  k = find (c(1:end-1) == 0 & strcmp (v(1:end-1), 'SECTION') ...
            & c(2:end) == 2 & strcmp (v(2:end), section), 1);
  assert (! isempty (k), 'no %s section in %s', section, file);
  e = k + 1 + find (c(k+2:end) == 0 & strcmp (v(k+2:end), 'ENDSEC'), 1);
  starts = k + 1 + find (c(k+2:e-1) == 0);
  stops = [starts(2:end) - 1, e - 1];
  r = struct ('type', {}, 'codes', {}, 'values', {});
  for i = 1:numel (starts)
    r(end+1) = struct ('type', v{starts(i)}, 'codes', c(starts(i)+1:stops(i)), ...
                       'values', {v(starts(i)+1:stops(i))});
  end
end
