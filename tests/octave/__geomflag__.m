function c = __geomflag__ (v, who)
  % A Closed option as a logical scalar.
  if (! (islogical (v) || isnumeric (v)) || ! isscalar (v) || ! isreal (v) || isnan (v))
    error ('%s: Closed must be true or false.', who);
  end
  c = logical (v);
end
