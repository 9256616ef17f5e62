function [dashes, description] = linetype (name)
  % [DASHES, DESCRIPTION] = draw.linetype (NAME): the dash pattern of a
  % named linetype, case aside: positive a dash, negative a gap, 0 a dot.
  if (nargin != 1 || ! ischar (name) || rows (name) > 1)
    error ('draw.linetype: NAME must be a character vector.');
  end
  switch (upper (name))
    case 'CONTINUOUS'
      dashes = zeros (1, 0);
      description = 'Solid line';
    case 'DASHED'
      dashes = [0.5 -0.25];
      description = 'Dashed';
    case 'HIDDEN'
      dashes = [0.25 -0.125];
      description = 'Hidden';
    case 'CENTER'
      dashes = [1.25 -0.25 0.25 -0.25];
      description = 'Center';
    case 'PHANTOM'
      dashes = [1.25 -0.25 0.25 -0.25 0.25 -0.25];
      description = 'Phantom';
    case 'DOT'
      dashes = [0 -0.25];
      description = 'Dot';
    case 'DASHDOT'
      dashes = [0.5 -0.25 0 -0.25];
      description = 'Dash dot';
    otherwise
      error ("draw.linetype: unknown linetype '%s'.", name);
  end
end
