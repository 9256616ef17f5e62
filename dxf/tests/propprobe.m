classdef propprobe
  % A class whose properties a plug-in may and may not read.
  properties
    Open = 1;
  end
  properties (Access = private)
    Secret = 2;
  end
  properties (Dependent)
    Twice
  end
  methods
    function v = get.Twice (o)
      v = 2 * o.Open;
    end
  end
end
