% Texts in the rectangle-H fixture font: exact boxes, the style table, the
% shape data of a result, and texts with nothing to show.
% Font units of 'Tvrn Rect' (see makefonts.py): H spans x 100..W, y 0..700,
% W = 500, 560, 520, 580 for styles 0..3; I 100..200 x 0..900; p 100..400 x
% -200..500; E-acute 100..500 x 0..950; advances H 600, I 300, p 500,
% space 300. The H is 700 units tall, so one unit is height / 700.
addpath (fullfile (fileparts (mfilename ('fullpath')), '..', '..', 'solid', 'tests'));
eacute = char ([195 137]);
%        text            style height strict  box in font units
cases = {'H',              0,   10,    true,  [100    0  500 700]
         'H',              1,   10,    true,  [100    0  560 700]
         'H',              2,   10,    true,  [100    0  520 700]
         'H',              3,   10,    true,  [100    0  580 700]
         'H',              0,   3.5,   false, [100    0  500 700]
         'HH',             0,   7,     true,  [100    0 1100 700]
         'HIp',            0,   7,     true,  [100 -200 1300 900]
         'pH',             2,   2,     true,  [100 -200 1020 700]
         [' ' eacute],     0,   7,     true,  [400    0  800 950]
         ['H' 0 'I'],      0,   10,    true,  [100    0  500 700]
         'H ',             0,   1e4,   true,  [100    0  500 700]};
for k = 1:rows (cases)
  [text, style, height, strict, units] = cases{k, :};
  [data, box] = __glyphcut__ ('g.text', text, 'Tvrn Rect', style, height, strict);
  assert (box, units * height / 700, 1e-6 * max (1, height / 10));
  assert (class (data), 'uint8');
  assert (rows (data), 1);
end

% The data of a result: Open CASCADE's signature, the hash of the body least
% significant byte first, the tag; it reads back as planar faces at z = 0.
[data, box] = __glyphcut__ ('g.text', 'HIp', 'Tvrn Rect', 0, 7, true);
assert (char (data(1:24)), ["\n" 'Open CASCADE Topology V']);
assert (char (data(end-7:end)), 'tvrnsum1');
assert (data(end-15:end-8), fnv1a (data(1:end-16)));
assert (__occt__ ('count', 'c', data, 'face'), 3);
assert (__occt__ ('count', 'c', data, 'solid'), 0);
b = __occt__ ('bbox', 'c', data);
assert (b([1 2 4 5]), box, 1e-6);
assert (b([3 6]), [0 0], 1e-6);

% Nothing to show, after the font and its H were found: the empty text,
% blanks only, and a text that ends at once at a NUL.
for text = {'', '   ', zeros(1, 0), [char(0) 'H']}
  [data, box] = __glyphcut__ ('g.text', char (text{1}), 'Tvrn Rect', 0, 5, true);
  assert (data, zeros (0, 0, 'uint8'));
  assert (box, [0 0 0 0]);
end
