function demo_60_dxf ()
  % A flange outline for a laser cutter: a plate with a rounded end and a
  % bore (a region with a hole, filled), a spline cam track and a profile
  % path with an arc, written to demo/out/part.dxf with __dxf__ and checked
  % by independent DXF readers when they are installed.
  here = fileparts (mfilename ('fullpath'));
  addpath (fullfile (here, '..', 'tests', 'octave'));  % the geometry classes' stand-ins
  file = fullfile (outdir (), 'part.dxf');

  plate = geom.Path ([0 0; 60 0; 60 40; 0 40], 'Closed', true, ...
                     'Midpoints', [NaN NaN; 80 20; NaN NaN; NaN NaN]);
  bore = geom.Path ([40 20; 52 20], 'Closed', true, 'Midpoints', [46 14; 46 26]);
  flange = geom.Region (plate, {bore});
  cam = geom.Spline ([5 50; 20 62; 35 55; 50 65; 65 52]);
  % The profile lies in a plane stood up along x, 10 above the plate.
  side = geom.UCS ([0 -1 0], [0 0 10], [1 0 10]);
  profile = geom.Path ([0 0; 20 0; 40 0; 40 8; 0 8], 'UCS', side, ...
                       'Midpoints', [NaN NaN; 30 6; NaN NaN; NaN NaN]);

  __dxf__ ('write', file, {flange, cam, profile}, ...
           {'Layer', {'cut', 'engrave', 'profile'}, 'Colour', {1, 5, 3}, ...
            'Linetype', {'CONTINUOUS', 'DASHED', 'CENTER'}, 'Fill', true}, 'geom.write');
  info = dir (file);
  printf ('wrote %s: %d bytes\n', file, info.bytes);
  text = fileread (file);
  types = regexp (text, '  0\n(LWPOLYLINE|LINE|ARC|SPLINE|HATCH|GROUP)\n', 'tokens');
  types = [types{:}];
  for t = unique (types)
    printf ('  %-10s %d\n', t{1}, sum (strcmp (types, t{1})));
  end

  % Independent readers, when installed (make deps).
  [st, out] = system (sprintf (['/usr/bin/python3 -c "import sys, ezdxf; ' ...
    'd = ezdxf.readfile(sys.argv[1]); a = d.audit(); ' ...
    'print(d.dxfversion, len(d.modelspace()), len(d.groups), len(a.errors), len(a.fixes))" ''%s'' 2>&1'], file));
  if (st == 0)
    r = sscanf (out, '%*s %d %d %d %d');
    printf ('ezdxf reads it: %d entities, %d groups; audit: %d errors, %d fixes\n', r);
  else
    printf ('ezdxf: not checked (%s)\n', strtrim (strsplit (out, "\n"){end}));
  end
  [st, out] = system (sprintf ('ogrinfo -ro -al -so ''%s'' 2>&1', file));
  if (st == 0)
    printf ('ogrinfo reads it: %s features\n', regexp (out, 'Feature Count: (\d+)', 'tokens', 'once'){1});
  else
    printf ('ogrinfo: not checked (%s)\n', strtrim (out));
  end

  printf ('\nErrors as a user sees them:\n');
  txt = fullfile (outdir (), 'part.txt');
  attempts = {{file, {cam}, {'Version', 'R12'}, 'geom.write'}
              {file, {flange}, {'Colour', 300}, 'geom.write'}
              {file, {flange}, {'Fill', true}, 'geom.Path.write'}
              {txt, {cam}, {}, 'geom.write'}};
  for k = 1:numel (attempts)
    try
      __dxf__ ('write', attempts{k}{:});
    catch err
      printf ('  %s\n', err.message);
    end
  end
  printf ('%s is unchanged by the refused calls: %d\n', file, strcmp (fileread (file), text));
end
