function obj = __into__ (obj, u)
  % __into__ (OBJ, U): OBJ re-expressed in the frame U, the same geometry
  % in other coordinates. A polyline must lie in the plane of U.
  if (nargin != 2)
    error ('__into__: expected OBJ and U.');
  end
  if (! isa (u, 'geom.UCS') || ! isscalar (u))
    error ('__into__: U must be a geom.UCS.');
  end
  if (! isscalar (obj) || ! (isa (obj, 'geom.Polyline') || isa (obj, 'geom.Spline') ...
                             || isa (obj, 'geom.Path') || isa (obj, 'geom.Region')))
    error ('__into__: OBJ must be a geom.Polyline, geom.Spline, geom.Path or geom.Region.');
  end
  obj = into (obj, u);
end
