function expect_error (f, expected)
  % expect_error (F, TEXT): F () must raise exactly TEXT.
  got = errmsg (f);
  if (! strcmp (got, expected))
    error ('expect_error: expected "%s", got "%s"', expected, got);
  end
end
