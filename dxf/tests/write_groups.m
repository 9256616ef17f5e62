function [codes, values] = write_groups (file)
  % [CODES, VALUES] = write_groups (FILE): the groups of a written DXF file,
  % the code lines as numbers and the value lines as a cell of texts. Every
  % line must end in a line feed alone and every code line be "%3d".
  text = fileread (file);
  assert (! any (text == "\r"), 'a carriage return in %s', file);
  assert (! isempty (text) && text(end) == "\n", '%s does not end in a line feed', file);
  lines = strsplit (text(1:end-1), "\n", "CollapseDelimiters", false);
  assert (mod (numel (lines), 2) == 0, '%s has an odd number of lines', file);
  codes = str2double (lines(1:2:end));
  assert (all (strcmp (lines(1:2:end), arrayfun (@(c) sprintf ('%3d', c), codes, 'UniformOutput', false))), ...
          'a code line of %s is not "%%3d"', file);
  values = lines(2:2:end);
end
