function u = __geomucs__ (u, who)
  % A UCS option, which must be one geom.UCS.
  if (! isa (u, 'geom.UCS') || ! isscalar (u))
    error ('%s: UCS must be a geom.UCS.', who);
  end
end
