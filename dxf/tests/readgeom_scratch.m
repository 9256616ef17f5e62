function [d, cleanup] = readgeom_scratch ()
  % [DIR, CLEANUP] = readgeom_scratch (): a fresh folder, removed with its
  % files when CLEANUP is cleared.
  d = tempname ();
  mkdir (d);
  cleanup = onCleanup (@() removeall (d));
end

function removeall (d)
  confirm_recursive_rmdir (false, 'local');
  rmdir (d, 's');
end
