% The demonstration: runs every demo_*.m beside this file in name order.
% Each part shows one deliverable as a user would use it from Octave.
here = fileparts (mfilename ('fullpath'));
addpath (here);
parts = dir (fullfile (here, 'demo_*.m'));
for k = 1:numel (parts)
  [~, name] = fileparts (parts(k).name);
  printf ('\n== %s ==\n', name);
  feval (name);
end
