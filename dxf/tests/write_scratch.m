function [d, cleanup] = write_scratch ()
  % [DIR, CLEANUP] = write_scratch (): a fresh folder, removed with all it
  % holds when CLEANUP is cleared.
  d = tempname ();
  mkdir (d);
  cleanup = onCleanup (@() removeall (d));
end

function removeall (d)
  confirm_recursive_rmdir (false, 'local');
  rmdir (d, 's');
end
