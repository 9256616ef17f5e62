function varargout = drawcalls (what, varargin)
  % The call log and hooks of the drawing stand-ins (draw.Drawing with its
  % methods, expand, __ornament__, __entities__ and isequal).
  %
  % drawcalls ('reset'): forget the log and every hook.
  % L = drawcalls (): the calls since the reset, in order, as a 1xN struct
  %   row with the fields name (the method's name, 'draw.Drawing' for the
  %   constructor, 'set.Layer', 'set.Linetype', 'set.Colour' and
  %   'set.LineWeight' for assignments), drawing (the Name of the drawing
  %   called on; for the constructor the name asked for) and args (a cell row
  %   of the other arguments as passed; for an assignment the value).
  % drawcalls ('fail', NAME, N, MSG): the N-th call of NAME from now on
  %   raises the error MSG (after it is logged).
  % drawcalls ('give', NAME, N, VALUE): the N-th call of NAME from now on
  %   does nothing but return VALUE: the new drawing of a method, {G, DEF}
  %   for __ornament__, the value stored by an assignment.
  % [HIT, VALUE] = drawcalls ('call', NAME, DRAWING, ARGS): logs a call and
  %   applies the hooks; the stand-ins call it first thing.
  persistent log count hooks
  if (isempty (log))
    log = cell (64, 3);
    count = 0;
    hooks = struct ('name', {}, 'n', {}, 'seen', {}, 'fail', {}, 'value', {});
  end
  if (nargin == 0)
    varargout{1} = cell2struct (log(1:count, :), {'name', 'drawing', 'args'}, 2).';
    if (count == 0)
      varargout{1} = reshape (varargout{1}, 1, 0);
    end
    return;
  end
  switch (what)
    case 'call'
      [name, drawing, args] = varargin{:};
      if (count == rows (log))
        log(2 * count, :) = {[]};
      end
      count += 1;
      log(count, :) = {name, drawing, args};
      varargout = {false, []};
      for k = find (strcmp ({hooks.name}, name))
        hooks(k).seen += 1;
        if (hooks(k).seen == hooks(k).n)
          if (hooks(k).fail)
            error ('%s', hooks(k).value);
          end
          varargout = {true, hooks(k).value};
        end
      end
    case 'reset'
      log = cell (64, 3);
      count = 0;
      hooks = hooks([]);
    case {'fail', 'give'}
      [name, n, value] = varargin{:};
      hooks(end+1) = struct ('name', name, 'n', n, 'seen', 0, 'fail', strcmp (what, 'fail'), ...
                             'value', {value});
    otherwise
      error ("drawcalls: unknown request '%s'.", what);
  end
end
