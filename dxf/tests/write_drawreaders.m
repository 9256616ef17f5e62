% Drawings the write command produces, read by independent DXF readers:
% ezdxf must load them strictly, find nothing to audit, and find every
% entity, block and group where the drawing puts them; GDAL's ogrinfo
% draws each INSERT's block into one feature, turned and scaled, and each
% dimension's block as its graphics.
[dir, cleanup] = scratchdir ();
write_needreaders ('write_drawreaders');

function P = expect (d, k)
  % Points (Kx3, z = 0) that entity k of d passes through; an insert by its
  % position, a dimension by its graphics, taken from the stand-ins.
  e = d.Entities(k);
  xy0 = @(M) [M(:, 1:2), zeros(rows (M), 1)];
  switch (e.type)
    case {'point', 'line', 'text', 'insert', 'polyline'}
      P = xy0 (e.pts);
    case 'circle'
      P = xy0 (e.pts + e.radius * [1 0; -1 0; 0 1; 0 -1]);
    case 'arc'
      a = e.angles(1) + [0; 0.5; 1] * mod (e.angles(2) - e.angles(1), 360);
      P = xy0 (e.pts + e.radius * [cosd(a), sind(a)]);
    case 'ellipse'
      t = e.angle;
      P = xy0 (e.pts + [e.radius(1) * [cosd(t), sind(t)]; -e.radius(1) * [cosd(t), sind(t)]; ...
                         e.radius(2) * [-sind(t), cosd(t)]; -e.radius(2) * [-sind(t), cosd(t)]]);
    case {'spline', 'path', 'region', 'hatch'}
      P = write_expect (e.shape);
    otherwise
      [g, ~] = __ornament__ (d, k, 1);
      P = zeros (0, 3);
      for j = 1:numel (g.Entities)
        P = [P; expect(g, j)];
      end
  end
end

% A door (a block holding a nested block and a dimension), inserted twice,
% turned; a post inserted turned and scaled; a block named twice in two
% cases; every entity kind. Inserts name their block as it is written:
% GDAL 3.6 finds blocks by their exact name.
function d = drawing (full)
  hinge = circle (draw.Drawing ('Hinge'), [0 0], 0.1);
  door = line (draw.Drawing ('Door'), [0 0], [1 0]);
  door = arc (door, [0 0], 1, 0, 90);
  door = insert (block (door, 'Hinge', hinge), 'Hinge', [0 0], 0, 1);
  door = dim (door, [0 0], [1 0], 0.5, 'horizontal', '');
  d = layer (draw.Drawing ('plan'), 'walls', 'Colour', 1, 'LineWeight', 0.5);
  d = layer (d, 'dims', 'Colour', 3, 'Linetype', 'DASHED');
  d = layer (d, 'hidden', 'Visible', false, 'Plot', false);
  post = line (circle (draw.Drawing ('Post'), [0 0], 0.5), [-0.5 0], [0.5 0]);
  d = block (block (block (block (d, 'Door', door), 'DOOR', door), 'Hinge', hinge), 'Post', post);
  d.Layer = 'walls';
  d = line (d, [0 0], [20 0]);
  d = polyline (d, geom.Polyline ([20 0 0; 20 10 0.5; 15 15 0], 'Closed', false));
  d = circle (d, [5 5], 1.5);
  d = point (d, [7 7]);
  d = insert (d, 'Door', [10 0], 90, 1);
  d = insert (d, 'Door', [2 8], -30, 1);
  d = insert (d, 'Post', [12 3], 30, 2.5);
  d.Layer = 'dims';
  d.Colour = 5;
  % Every kind of dimension: a method and its arguments after the drawing.
  dims = {@dim, {[0 0], [20 0], -4, 'horizontal', ''}; @dim, {[20 0], [20 10], 3, 'vertical', ''}
          @dim, {[0 0], [3 4], 2, 'aligned', '5 mm'}; @angdim, {[0 0], [4 0], [0 4], 3, ''}
          @diam, {[5 5], 1.5, 45, ''}; @radius, {[5 5], 1.5, 135, ''}
          @ordinate, {[0 0], [7 7], 'x', [7 12], ''}; @ordinate, {[0 0], [7 7], 'y', [12 7], ''}
          @centremark, {[5 5], 0.5}; @leader, {[7 7; 9 9; 11 9], 'note'}};
  for k = 1:rows (dims)
    d = dims{k, 1} (d, dims{k, 2}{:});
  end
  d.Layer = 'hidden';
  d = text (d, [1 12], 'Plan 1', 2.5, 10);
  if (full)
    d.Layer = 'walls';
    d = arc (d, [15 10], 5, 0, 90);
    d = ellipse (d, [30 5], 4, 2, 30);
    d = spline (d, geom.Spline ([0 20; 5 25; 10 20; 15 25]));
    d = path (d, geom.Path ([0 30; 10 30; 10 40], 'Midpoints', [NaN NaN; 12 35]));
    sq = geom.Path ([20 30; 30 30; 30 40; 20 40], 'Closed', true);
    hole = geom.Path ([24 34; 26 34], 'Closed', true, 'Midpoints', [25 33; 25 35]);
    d = region (d, geom.Region (sq, {hole}));
    d = hatch (d, geom.Region (sq, {hole}), 'ANSI37', 15, 1);
  end
end

for v = {'R2000', 'R12'}
  full = strcmp (v{1}, 'R2000');
  d = drawing (full);
  f = fullfile (dir, ['drawing' v{1} '.dxf']);
  __dxf__ ('write', f, {d}, {'Version', v{1}}, 'draw.Drawing.write');
  ours = write_records (f, 'ENTITIES');
  ours = ours(! strcmp ({ours.type}, 'VERTEX') & ! strcmp ({ours.type}, 'SEQEND'));
  b = write_records (f, 'BLOCKS');
  heads = b(strcmp ({b.type}, 'BLOCK'));
  names = arrayfun (@(h) write_text (h, 2){1}, heads, 'UniformOutput', false);

  % ezdxf: the entities in order with their layers, every block once, the
  % groups, and every point of the drawing on what it reads (dimension
  % graphics in their blocks).
  r = write_ezdxf (f);
  assert (r.loaded, '%s: ezdxf cannot load it: %s', v{1}, r.output);
  assert (isequal ([r.errors r.fixes], [0 0]), '%s: ezdxf audit: %s', v{1}, strjoin (r.problems, '; '));
  assert ({r.entities.type}, {ours.type});
  assert ({r.entities.layer}, arrayfun (@(e) write_text (e, 8){1}, ours, 'UniformOutput', false));
  assert (sort ({r.blocks.name}), sort (names(! ismember (names, {'*Model_Space', '*Paper_Space'}))));
  dims = strncmp ({r.blocks.name}, '*D', 2);
  assert ([r.blocks(dims).flags], ones (1, sum (dims)));
  graphics = [r.blocks(dims).entities];
  assert (all (strcmp ({graphics.layer}, '0')) && all ([graphics.colour] == 0));
  door = r.blocks(strcmp ({r.blocks.name}, 'Door'));
  assert ({door.entities.type}, {'LINE', 'ARC', 'INSERT', 'DIMENSION'});
  chains = [{r.entities.points}, {graphics.points}];
  for k = 1:numel (d.Entities)
    write_near (expect (d, k), chains, 1e-3, sprintf ('%s, ezdxf, entity %d', v{1}, k));
  end
  if (full)
    assert ({r.groups.class}, {'geom.Path', 'geom.Region'});
  end

  % ogrinfo: the lines of an INSERT's block are one feature (its texts
  % points of their own); the expanded drawing's points all lie on what it
  % reads, dimensions by their graphics.
  o = write_ogr (f);
  assert (o.status == 0 && isempty (strfind (o.output, 'ERROR')) && isempty (strfind (o.output, 'Warning')), ...
          '%s: ogrinfo: %s', v{1}, o.output);
  assert (sum (strcmp ({o.features.kind}, 'MULTILINESTRING')), sum (strcmp ({ours.type}, 'INSERT')));
  x = expand (d);
  for k = 1:numel (x.Entities)
    write_near (expect (x, k), [o.features.chains], 1e-2, sprintf ('%s, ogrinfo, entity %d', v{1}, k));
  end
end
disp ('done');
