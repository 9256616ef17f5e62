% Nothing reaches the console during commands, not even on the first call or
% when Open CASCADE's reader refuses a body that passes our own checks: here
% the first curve, a line, gets a zero direction.
b = __occt__ ('box', 'c', 1, 1, 1);
body = b(1:end-16);
k = strfind (char (body), 'Curves ');
line = k + find (body(k:end) == 10, 1);
assert (body(line), uint8 (1));
t = body;
t(line+25:line+48) = 0;
resigned = [t fnv1a(t) uint8('tvrnsum1')];
msg = errmsg (@() __occt__ ('count', 'c', resigned, 'face'));
assert (strncmp (msg, 'c: Open CASCADE failed', 22));
errmsg (@() __occt__ ('bbox', 'c', []));
errmsg (@() __occt__ ('rotate', 'c', b, 1, [0 0 0], [0 0 0]));
__occt__ ('gscale', 'c', b, [1 2 3], [0 0 0]);
__occt__ ('valid', 'c', b);
printf ('done\n');
