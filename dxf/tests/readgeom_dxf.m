function f = readgeom_dxf (dir, varargin)
  % F = readgeom_dxf (DIR, CODE, VALUE, ...): a new file in DIR holding these
  % groups, one code line and one value line each (numbers as %.17g). An odd
  % last argument is appended raw, for files malformed on purpose.
  n = numel (varargin);
  tail = '';
  if (mod (n, 2) == 1)
    tail = varargin{n};
    n -= 1;
  end
  text = '';
  for k = 1:2:n
    v = varargin{k+1};
    if (isnumeric (v))
      v = sprintf ('%.17g', v);
    end
    text = [text sprintf('%d\n', varargin{k}) v "\n"];
  end
  f = [tempname(dir) '.dxf'];
  fid = fopen (f, 'w');
  fwrite (fid, [text tail]);
  fclose (fid);
end
