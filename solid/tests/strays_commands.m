% "strays" through __occt__: a clean solid and no shape at all have none.
for s = {__occt__('box', 'c', 1, 2, 3), __occt__('sphere', 'c', 1), []}
  t = __occt__ ('strays', 'c', s{1});
  assert (ischar (t) && isempty (t));
end
expect_error (@() __occt__ ('strays', 'solid.Shape.strays'), ...
              "__occt__: too few arguments for 'strays'.");
expect_error (@() __occt__ ('strays', 'solid.Shape.strays', uint8 (1:30)), ...
              'solid.Shape.strays: shape data is not an Open CASCADE shape.');
