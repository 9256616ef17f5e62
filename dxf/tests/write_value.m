function x = write_value (rec, code)
  % X = write_value (REC, CODE): the values of a record under a group code
  % in order, as numbers (NaN for a text that is no number).
  x = str2double (rec.values(rec.codes == code));
end
