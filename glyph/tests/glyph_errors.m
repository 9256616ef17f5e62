% Every refusal of __glyphcut__, each followed by a call that still works in
% the same session.
works = @() all (abs (nthargout (2, @__glyphcut__, 'c', 'H', 'Tvrn Rect', 0, 7, true) ...
                      - [1 0 5 7]) < 1e-6);
assert (works ());

nofont = 'g.text: the font ''No Such Font'' is not installed.';
noh = 'g.text: the font ''Tvrn NoH'' has no capital H to size the text by.';
style = 'g.text: STYLE must be 0, 1, 2 or 3.';
utf8 = 'g.text: TEXT is not valid UTF-8.';
%        text             font            style  height  message
cases = {'H',             'No Such Font', 0,     5,      nofont
         '',              'No Such Font', 0,     5,      nofont
         'H',             ['DejaVu Sans' 0 'x'], 0, 5,    'g.text: the font ''DejaVu Sans\0x'' is not installed.'
         'H',             'Tvrn NoH',     0,     5,      noh
         '',              'Tvrn NoH',     0,     5,      noh
         'H',             'Tvrn Rect',    0,     0,      'g.text: Open CASCADE could not build the text: gp_Trsf::SetScaleFactor'
         'H',             'Tvrn Rect',    -1,    5,      style
         'H',             'Tvrn Rect',    4,     5,      style
         'H',             'Tvrn Rect',    NaN,   5,      style
         'H',             'Tvrn Rect',    Inf,   5,      style
         'H',             'No Such Font', 9,     5,      style
         char([72 255]),  'Tvrn Rect',    0,     5,      utf8
         char([72 240 159]), 'Tvrn Rect', 0,     5,      utf8};
for k = 1:rows (cases)
  [text, font, st, height, msg] = cases{k, :};
  expect_error (@() __glyphcut__ ('g.text', text, font, st, height, true), msg);
  assert (works ());
end

% A wrong number of arguments is Octave's usage error.
usage = 'Invalid call to __glyphcut__.  Correct usage is:';
for args = {{}, {'c', 'H', 'Tvrn Rect', 0, 7}, {'c', 'H', 'Tvrn Rect', 0, 7, true, 1}}
  msg = errmsg (@() __glyphcut__ (args{1}{:}));
  assert (strncmp (msg, usage, numel (usage)), msg);
  assert (works ());
end
