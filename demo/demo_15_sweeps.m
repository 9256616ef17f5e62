function demo_15_sweeps ()
  % Solids from planar regions with __occt__: a drafted block with a round
  % hole, a turned ring, a bent tube, a thread-like coil, and a rib whose
  % top is rounded off. Each line gives a volume and a box (rounded to 0.01).
  xy = [0 0 0; 1 0 0; 0 1 0; 0 0 1];

  % A 60 x 40 outline with a hole of radius 8 (two arcs, run clockwise),
  % 20 up with walls drafted 5 degrees: the outline narrows, the hole widens.
  hole = path ([30 28 0; 30 12 0], [38 20 0; 22 20 0]);
  block = region (xy, path ([0 0 0; 60 0 0; 60 40 0; 0 40 0]), hole);
  report ('drafted block', __occt__ ('extrude', 'demo', block, 20, 0, 5, 0));
  % The same, 20 up and 5 straight down.
  report ('drafted block on a base', __occt__ ('extrude', 'demo', block, 20, 5, 5, 0));

  % A 2 x 3 rectangle 10 from the axis, in the plane of x and z: turned
  % about z (the region's y axis) all round and a quarter of the way.
  upright = [0 0 0; 1 0 0; 0 0 1; 0 -1 0];
  profile = region (upright, path ([10 0 0; 12 0 0; 12 0 3; 10 0 3]));
  report ('turned ring', __occt__ ('revolve', 'demo', profile, 360));
  report ('quarter ring', __occt__ ('revolve', 'demo', profile, 90));

  % A square tube 4 x 4 with a 2 x 2 bore, along an L with sharp corners.
  tube = region (xy, path ([-2 -2 0; 2 -2 0; 2 2 0; -2 2 0]), ...
                 path ([-1 -1 0; -1 1 0; 1 1 0; 1 -1 0]));
  spine = path ([0 0 0; 0 0 30; 25 0 30]);
  spine.closed = false;
  spine.midpoints = spine.midpoints(1:2,:);
  spine.splines = spine.splines(1:2);
  report ('bent tube', __occt__ ('sweep', 'demo', tube, spine));

  % The turned profile wound round z four times, rising 5 per turn.
  report ('coil', __occt__ ('helix', 'demo', profile, 5, 4, 11));

  % A rib 10 wide and 8 high on a plate: its top (face 10, between the
  % sides 8 and 9) becomes a half cylinder of radius 5.
  plate = __occt__ ('box', 'demo', 40, 20, 2);
  rib = __occt__ ('translate', 'demo', __occt__ ('box', 'demo', 10, 20, 8), [15 0 2]);
  r = __occt__ ('fuse', 'demo', plate, rib);
  report ('plate with rib', r{1});
  r = __occt__ ('fullround', 'demo', r{1}, [8 10 9]);
  report ('rounded rib', r{1});
  printf ('  lineage %s\n', mat2str (r{2}));
end

% A closed path of straight segments, or of arcs through the midpoints.
function p = path (v, mid)
  n = rows (v);
  if (nargin < 2)
    mid = NaN (n, 3);
  end
  p = struct ('vertices', v, 'midpoints', mid, 'splines', {cell(1, n)}, 'closed', true);
end

function r = region (frame, outline, varargin)
  r = struct ('frame', frame, 'outline', outline, 'holes', {varargin});
end

function report (name, s)
  printf ('%-24s volume %10.2f  box %s\n', name, __occt__ ('volume', 'demo', s, 1e-9), ...
          mat2str (round (__occt__ ('bbox', 'demo', s) * 100) / 100 + 0));
end
