function d = outdir ()
  % The folder the demo writes its files to, made on first use.
  d = fullfile (fileparts (mfilename ('fullpath')), 'out');
  if (! exist (d, 'dir'))
    mkdir (d);
  end
end
