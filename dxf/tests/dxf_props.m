% Properties read as the Octave language reads them, and the frame of a UCS.
addpath (fullfile (fileparts (which ('__dxf__')), 'tests'));

o = propprobe ();
o.Open = 21;
assert (__dxftest__ ('prop', o, 'Open', 'test'), 21);
assert (__dxftest__ ('prop', o, 'Twice', 'test'), 42);  % through the get method
assert (__dxftest__ ('prop', o, 'Scaled', 'test'), 30);  % a stored value too
% Refusals are Octave's own, word for word.
assert (errmsg (@() __dxftest__ ('prop', o, 'Secret', 'test')), errmsg (@() o.Secret));
assert (errmsg (@() __dxftest__ ('prop', o, 'Nothing', 'test')), errmsg (@() o.Nothing));
assert (o.Open, 21);  % the caller's value is untouched
s.a = [1 2];
assert (__dxftest__ ('prop', s, 'a', 'test'), [1 2]);

% Assignments through the class's own set methods and checks, on a copy.
function x = assigned (x, name, v)
  x.(name) = v;
end
p = __dxftest__ ('setprop', o, 'Open', 5, 'test');
assert ([p.Open, o.Open], [5 21]);
assert (errmsg (@() __dxftest__ ('setprop', o, 'Secret', 1, 'test')), errmsg (@() assigned (o, 'Secret', 1)));
drawcalls ('reset');
d = draw.Drawing ('d');
e = __dxftest__ ('setprop', d, 'Colour', 5, 'test');
assert ([e.Colour, d.Colour], [5 256]);
L = drawcalls ();
assert ({L(end).name, L(end).args}, {'set.Colour', {5}});
assert (errmsg (@() __dxftest__ ('setprop', d, 'Colour', -1, 'test')), errmsg (@() assigned (d, 'Colour', -1)));
t = __dxftest__ ('setprop', s, 'b', 'x', 'test');
assert ({t.a, t.b}, {[1 2], 'x'});

u = geom.UCS ([0 0 2], [1 2 3], [1 5 3]);
assert (__dxftest__ ('ucsframe', u, 'test'), [1 2 3; 0 1 0; -1 0 0; 0 0 1], 1e-15);
% Read as given: short rows and columns give zeros, nothing is normalised.
u.Origin = [1 2];
u.XAxis = [2; 0; 0];
u.YAxis = [0; 1; 0];
u.Normal = int8 ([0 0 3]);
assert (__dxftest__ ('ucsframe', u, 'test'), [1 2 0; 2 0 0; 0 0 0; 0 0 3]);
u.Origin = [];
assert (__dxftest__ ('ucsframe', u, 'test')(1, :), [0 0 0]);
u.Origin = {1};
assert (! isempty (errmsg (@() __dxftest__ ('ucsframe', u, 'test'))));
assert (! isempty (errmsg (@() __dxftest__ ('ucsframe', 5, 'test'))));
