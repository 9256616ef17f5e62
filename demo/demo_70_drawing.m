function demo_70_drawing ()
  % A floor plan as a draw.Drawing: layers for walls, doors and
  % dimensions, a door block inserted twice, a hatched column, texts and
  % dimensions, written with __dxf__ to demo/out/drawing.dxf (R2000) and,
  % with an outline for the hatch that R12 cannot hold, to drawing_r12.dxf;
  % checked by independent DXF readers when they are installed, and read
  % back with "readdraw".
  here = fileparts (mfilename ('fullpath'));
  addpath (fullfile (here, '..', 'tests', 'octave'));  % the drawing class's stand-ins
  addpath (fullfile (here, '..', 'dxf', 'tests'));     % the readers as the tests run them

  door = line (draw.Drawing ('Door'), [0 0], [0.9 0]);
  door = arc (door, [0 0], 0.9, 0, 90);

  plan = layer (draw.Drawing ('plan'), 'walls', 'Colour', 7, 'LineWeight', 0.5);
  plan = layer (plan, 'doors', 'Colour', 3, 'Linetype', 'DASHED');
  plan = layer (plan, 'dims', 'Colour', 1, 'LineWeight', 0.18);
  plan = layer (plan, 'notes', 'Colour', 5, 'Plot', false);
  plan = block (plan, 'Door', door);

  plan.Layer = 'walls';
  plan = polyline (plan, geom.Polyline ([0 0 0; 8 0 0; 8 5 0; 0 5 0], 'Closed', true));
  plan = line (plan, [4 0], [4 3]);
  plan.Layer = 'doors';
  plan = insert (plan, 'Door', [1 0], 0, 1);
  plan = insert (plan, 'Door', [4 3.1], -90, 1.1);
  plan.Layer = 'dims';
  plan = dim (plan, [0 0], [8 0], -1, 'horizontal', '');
  plan = dim (plan, [8 0], [8 5], 1, 'vertical', '');
  plan = radius (plan, [1 0], 0.9, 45, 'R<>');
  plan.Layer = 'notes';
  plan = text (plan, [0.5 4.2], 'Living room', 0.35, 0);
  plan = text (plan, [4.5 4.2], 'Kitchen', 0.35, 0);
  plan = leader (plan, [6.5 2.5; 7.2 3.2; 7.8 3.2], 'column');
  corners = [6.2 2.2; 6.8 2.2; 6.8 2.8; 6.2 2.8];
  plan.Layer = 'walls';
  % R12 holds no hatches and no regions: there the column is its outline.
  flat = polyline (plan, geom.Polyline ([corners, zeros(4, 1)], 'Closed', true));
  plan = hatch (plan, geom.Region (geom.Path (corners, 'Closed', true)), 'ANSI31', 0, 0.1);

  files = {fullfile(outdir (), 'drawing.dxf'), plan, 'R2000'
           fullfile(outdir (), 'drawing_r12.dxf'), flat, 'R12'};
  for k = 1:rows (files)
    [file, d, version] = files{k, :};
    __dxf__ ('write', file, {d}, {'Version', version}, 'draw.Drawing.write');
    info = dir (file);
    printf ('wrote %s (%s): %d bytes\n', file, version, info.bytes);
    verdict (file);
  end

  printf ('\nErrors as a user sees them:\n');
  attempts = {{files{1, 1}, {plan}, {'Version', 'R12'}, 'draw.Drawing.write'}
              {files{1, 1}, {block(plan, 'DOOR', line (door, [0 0], [0 1]))}, {}, 'draw.Drawing.write'}
              {files{1, 1}, {plan}, {'Dimensions', 'inline'}, 'draw.Drawing.write'}};
  before = fileread (files{1, 1});
  for a = attempts.'
    printf ('  %s\n', errmsg (@() __dxf__ ('write', a{1}{:})));
  end
  printf ('%s is unchanged by the refused calls: %d\n', files{1, 1}, strcmp (fileread (files{1, 1}), before));
  readback (files{1, 1});
end

function readback (file)
  % The R2000 file read back onto a new drawing.
  [d, labels, counts] = __dxf__ ('readdraw', file, 'draw.read');
  printf ('\nRead back from %s:\n', file);
  printf ('  layers: %s\n', strjoin ({d.Layers.name}, ', '));
  printf ('  blocks: %s\n', strjoin ({d.Blocks.name}, ', '));
  types = {d.Entities.type};
  kinds = unique (types);
  seen = cellfun (@(t) sprintf ('%d %s', sum (strcmp (types, t)), t), kinds, 'UniformOutput', false);
  printf ('  entities: %s\n', strjoin (seen, ', '));
  if (isempty (labels))
    printf ('  left out: nothing\n');
  end
  for k = 1:numel (labels)
    printf ('  left out: %d %s\n', counts(k), labels{k});
  end
end

function verdict (file)
  % What the independent readers make of the file, read as the tests read
  % it, when they are installed.
  r = write_ezdxf (file);
  if (r.loaded)
    types = {r.entities.type};
    seen = cellfun (@(t) sprintf ('%d %s', sum (strcmp (types, t)), t), unique (types), ...
                    'UniformOutput', false);
    printf ('  ezdxf reads it: %s; %d blocks; audit: %d errors, %d fixes\n', ...
            strjoin (seen, ', '), numel (r.blocks), r.errors, r.fixes);
  else
    printf ('  ezdxf: not checked (%s)\n', strtrim (strsplit (strtrim (r.output), "\n"){end}));
  end
  o = write_ogr (file);
  if (o.status == 0)
    printf ('  ogrinfo reads it: %d features\n', o.count);
  else
    printf ('  ogrinfo: not checked (%s)\n', strtrim (o.output));
  end
end
