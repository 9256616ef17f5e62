function bytes = fnv1a (data)
  % fnv1a (DATA): the 64-bit FNV-1a hash of the uint8 DATA as 8 bytes, least
  % significant first. Computed in 16-bit limbs, independently of the plug-in.
  h = hex2dec ({'2325'; '8422'; '9ce4'; 'cbf2'})';
  p = [hex2dec('01b3') 0 hex2dec('0100') 0];
  data = double (data(:))';
  for b = data
    h(1) = bitxor (h(1), b);
    r = zeros (1, 4);
    for k = 1:4
      for i = 1:k
        r(k) += h(i) * p(k - i + 1);
      end
    end
    carry = 0;
    for k = 1:4
      v = r(k) + carry;
      h(k) = mod (v, 65536);
      carry = floor (v / 65536);
    end
  end
  bytes = uint8 ([mod(h, 256); floor(h / 256)](:)');
end
