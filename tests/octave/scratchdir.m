function [d, cleanup] = scratchdir ()
  % [DIR, CLEANUP] = scratchdir (): a fresh folder, removed with all it holds
  % when CLEANUP is cleared.
  d = tempname ();
  mkdir (d);
  cleanup = onCleanup (@() removeall (d));
end

function removeall (d)
  confirm_recursive_rmdir (false, 'local');
  rmdir (d, 's');
end
