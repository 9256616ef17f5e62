function msg = errmsg (f)
  % errmsg (F): the message of the error that F () raises; fails if none.
  try
    f ();
  catch err
    msg = err.message;
    return;
  end
  error ('errmsg: expected an error, none was raised');
end
