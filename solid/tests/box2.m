function b = box2 (l)
  % box2 (L): [xmin ymin xmax ymax] of the points of the pieces in L.
  p = cell2mat (cellfun (@(q) q.points, l, 'UniformOutput', false)');
  b = [min(p(:,1:2)) max(p(:,1:2))];
end
