function k = kinds (l)
  % kinds (L): the type of each piece of the cell L, as a cell of texts.
  k = cellfun (@(p) p.type, l, 'UniformOutput', false);
end
