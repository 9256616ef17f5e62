function r = write_ezdxf (file)
  % R = write_ezdxf (FILE): FILE as ezdxf reads it (write_check.py): fields
  % loaded, errors and fixes (counts), problems (lines), entities (struct
  % array: type, layer, linetype, colour, points Nx3 in world coordinates),
  % groups (struct array: name, members, class) and blocks (struct array:
  % name, flags, entities as above).
  here = fileparts (mfilename ('fullpath'));
  [st, out] = system (sprintf ('/usr/bin/python3 ''%s'' ''%s'' 2>&1', ...
                               fullfile (here, 'write_check.py'), file));
  lines = strsplit (strtrim (out), "\n");
  none = struct ('type', {}, 'layer', {}, 'linetype', {}, 'colour', {}, 'points', {});
  r = struct ('loaded', st == 0, 'output', out, 'errors', NaN, 'fixes', NaN, ...
              'problems', {{}}, 'entities', none, ...
              'groups', struct ('name', {}, 'members', {}, 'class', {}), ...
              'blocks', struct ('name', {}, 'flags', {}, 'entities', {}));
  if (st != 0)
    return;
  end
  k = 1;
  while (k <= numel (lines))
    w = strsplit (lines{k}, ' ');
    switch (w{1})
      case 'audit'
        r.errors = str2double (w{2});
        r.fixes = str2double (w{3});
      case 'problem'
        r.problems{end+1} = lines{k};
      case 'entity'
        n = str2double (w{6});
        P = str2num (strjoin (lines(k+1:k+n), ';'));
        e = struct ('type', w{2}, 'layer', w{3}, 'linetype', w{4}, ...
                    'colour', str2double (w{5}), 'points', reshape (P, [], 3));
        if (isempty (r.blocks))
          r.entities(end+1) = e;
        else
          r.blocks(end).entities(end+1) = e;
        end
        k += n;
      case 'block'
        r.blocks(end+1) = struct ('name', w{2}, 'flags', str2double (w{3}), 'entities', none);
      case 'group'
        r.groups(end+1) = struct ('name', w{2}, 'members', str2double (w{3}), 'class', w{4});
    end
    k += 1;
  end
end
