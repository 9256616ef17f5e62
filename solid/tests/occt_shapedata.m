% Shape data: the trailer, the hash against an independent FNV-1a, empty
% inputs and the whole tamper table.
b = __occt__ ('box', 'c', 1, 1, 1);
assert (class (b), 'uint8');
assert (rows (b), 1);
n = numel (b);
assert (char (b(1:24)), ["\n" 'Open CASCADE Topology V']);
assert (char (b(end-7:end)), 'tvrnsum1');
assert (b(end-15:end-8), fnv1a (b(1:end-16)));

% Round trip keeps the topology; a column reads like the row.
assert (__occt__ ('count', 'c', b', 'edge'), 12);
assert (__occt__ ('count', 'c', b, 'vertex'), 8);
assert (__occt__ ('count', 'c', b, 'solid'), 1);
assert (__occt__ ('count', 'c', b, 'shell'), 1);

% Anything empty is the null shape.
for e = {[], {}, zeros(1, 0, 'uint8'), zeros(0, 3), ''}
  assert (__occt__ ('count', 'c', e{1}, 'face'), 0);
end

expect_error (@() __occt__ ('count', 'S', double (b), 'face'), 'S: shape data must be uint8.');
notshape = 'S: shape data is not an Open CASCADE shape.';
damaged = 'S: shape data is damaged, or was not made by this version of the package.';
expect_error (@() __occt__ ('count', 'S', b(1:23), 'face'), notshape);
% Flip one byte in the signature, the body, the hash and the tag.
for k = [1 12 24 25 floor(n / 2) n-16 n-15 n-9 n-8 n-7 n]
  t = b;
  t(k) = bitxor (t(k), uint8 (4));
  if (k <= 24)
    want = notshape;
  else
    want = damaged;
  end
  expect_error (@() __occt__ ('count', 'S', t, 'face'), want);
end
% The reader never changes its input: the original still reads.
assert (__occt__ ('count', 'c', b, 'face'), 6);
