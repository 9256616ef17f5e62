function part = demopart ()
  % The demo part: an 80 x 50 x 8 plate with a 20 mm hole through its middle.
  plate = __occt__ ('box', 'demo', 80, 50, 8);
  pin = __occt__ ('translate', 'demo', __occt__ ('cylinder', 'demo', 10, 20), [40 25 -6]);
  r = __occt__ ('cut', 'demo', plate, pin);
  part = r{1};
end
