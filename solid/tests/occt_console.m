% Nothing reaches the console during commands, not even on the first call or
% when Open CASCADE's reader refuses a body that passes our own checks.
b = __occt__ ('box', 'c', 1, 1, 1);
body = b(1:end-16);
for k = [30 60]
  t = body;
  t(k) = uint8 (mod (double (t(k)) + 7, 256));
  resigned = [t fnv1a(t) uint8('tvrnsum1')];
  msg = errmsg (@() __occt__ ('count', 'c', resigned, 'face'));
  assert (strncmp (msg, 'c: Open CASCADE failed', 22));
end
errmsg (@() __occt__ ('bbox', 'c', []));
errmsg (@() __occt__ ('rotate', 'c', b, 1, [0 0 0], [0 0 0]));
__occt__ ('gscale', 'c', b, [1 2 3], [0 0 0]);
__occt__ ('valid', 'c', b);
printf ('done\n');
