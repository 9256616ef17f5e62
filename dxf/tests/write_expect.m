function P = write_expect (obj)
  % P = write_expect (OBJ): points in world coordinates that the entities
  % written for OBJ must pass through: the ends and arc points of every
  % segment, and points along every spline, by the classes' own methods.
  P = zeros (0, 3);
  if (isa (obj, 'geom.Region'))
    for q = [{obj.Outline}, obj.Holes]
      P = [P; write_expect(q{1})];
    end
    return;
  end
  if (isa (obj, 'geom.Spline'))
    P = along (obj.into (geom.UCS ()));
    return;
  end
  for s = obj.worldsegs ()
    P = [P; s.a; s.b];
    if (s.kind == 1)
      P = [P; s.m];
    elseif (s.kind == 2)
      P = [P; along(s.spl)];
    end
  end
end

function P = along (s)
  [a, b] = s.domain ();
  P = s.evaluate (a + (b - a) * (0:16).' / 16);
end
