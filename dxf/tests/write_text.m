function t = write_text (rec, code)
  % T = write_text (REC, CODE): the values of a record under a group code,
  % as a cell of texts.
  t = rec.values(rec.codes == code);
end
