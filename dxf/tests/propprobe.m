classdef propprobe
  % A class whose properties a plug-in may and may not read.
  properties
    Open = 1;
    Scaled = 3;  % stored, but read through its get method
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
    function v = get.Scaled (o)
      v = 10 * o.Scaled;
    end
  end
end
