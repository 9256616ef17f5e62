function o = __geomoptions__ (args, names, who)
  % Name/value pairs of a geom constructor, matched case-insensitively.
  o = struct ();
  if (mod (numel (args), 2) != 0)
    error ('%s: Name/Value arguments must come in pairs.', who);
  end
  for k = 1:2:numel (args)
    name = args{k};
    if (! ischar (name) || rows (name) > 1)
      error ('%s: option names must be character vectors.', who);
    end
    hit = find (strcmpi (name, names), 1);
    if (isempty (hit))
      error ("%s: unknown option '%s'.", who, name);
    end
    o.(names{hit}) = args{k + 1};
  end
end
