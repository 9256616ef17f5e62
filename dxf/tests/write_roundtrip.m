% What "write" writes, "readdraw" and "readgeom" read back equal; what it
% cannot write so it refuses before any file exists, and the old file stays.
% Layer, linetype and block names and texts are drawn at random (a fixed
% seed, so that a failure repeats) from ASCII, quotes, apostrophes, carets,
% backslashes, blanks, control characters, multibyte UTF-8, bytes that are
% not UTF-8 and the characters DXF forbids in names, short and long: the
% writer has no length limit, so a few run to thousands of bytes.
[folder, cleanup] = scratchdir ();
f = fullfile (folder, 'trip.dxf');
old = "the old file\r\n";

% Texts that hold a line feed and a tab in caret code are read as such, and
% written back so.
d = __dxf__ ('readdraw', fullfile (pwd (), 'data', 'caret_text.dxf'), 'draw.readdxf');
assert ({d.Entities.text}, {"line one\nline two", "col\ttab"});
__dxf__ ('write', f, {d}, {}, 'draw.Drawing.write');
assert (! isempty (strfind (fileread (f), "\nline one^Jline two\n")));
e = __dxf__ ('readdraw', f, 'draw.readdxf');
assert ({e.Entities.text}, {d.Entities.text});

rand ('state', 45);

% Plain pieces most often, backslashes and quotes (free in texts, not in
% names) less, the rest seldom: most values are written, and every kind of
% refusal is met.
plain = {'a', 'Z', '7', 'x y', ' ', '''', '^', '^J', '^ ', '%%d', '{}', "\xC3\xA9", ...
         "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE4\xB8\xAD"};
quoted = {'"', '\', '\P', '\U+0041', '\U+'};
rare = {"\n", "\t", "\r", char(127), char(0), "\xFF", "\xC3", "\xED\xA0\xBD", ...
        '<', '>', '/', ':', ';', '?', '*', '|', '=', '`', '-', '_', '.', '#'};
pieces = [plain, quoted, rare];
weights = [repmat(12, size (plain)), repmat(3, size (quoted)), ones(size (rare))];
cumw = cumsum (weights) / sum (weights);
function s = drawn (pieces, cumw)
  n = randi (8);
  s = '';
  for k = 1:n
    s = [s, pieces{find(rand () <= cumw, 1)}];
  end
  if (rand () < 0.1)
    long = [255 256 2049 2050 5000](randi (5));
    s = [s, repmat('ab', 1, ceil (long / 2))](1:long);
  end
end

function why = flaw (s, isname)
  % Why the writer refuses s, in the order it looks: control characters
  % (in names only: texts hold them as caret codes), bytes that are not
  % UTF-8, then a name's blanks at either end and forbidden characters.
  why = '';
  if (isname && any (s < 32 | s == 127))
    why = 'control';
  elseif (! strcmp (__u8_validate__ (s), s))
    why = 'utf8';
  elseif (isname && (s(1) == ' ' || s(end) == ' '))
    why = 'blanks';
  elseif (isname && any (ismember (s, '<>/\":;?*|=`')))
    why = 'forbidden';
  end
end

function m = refusal (who, why, s)
  switch (why)
    case 'control'
      m = [who ': a text or name holds a line break or another control character, which DXF cannot store.'];
    case 'utf8'
      m = [who ': a text or name holds bytes that are not UTF-8, which DXF cannot store.'];
    case 'blanks'
      m = sprintf ("%s: the name '%s' starts or ends with a blank, which DXF does not keep.", who, s);
    case 'forbidden'
      m = sprintf ("%s: the name '%s' holds a character that DXF does not allow in names (< > / \\ \" : ; ? * | = `).", who, s);
  end
end

function refused (f, old, folder, call, expected)
  % The write fails with expected, the old file is as it was and nothing
  % else is left beside it.
  fid = fopen (f, 'w');
  fwrite (fid, old);
  fclose (fid);
  got = errmsg (call);
  assert (got, expected);
  fid = fopen (f, 'r');
  kept = fread (fid, Inf, 'uint8=>char')';
  fclose (fid);
  assert (kept, old);
  listed = dir_names (folder);
  assert (listed, {'trip.dxf'});
end

function n = dir_names (d)
  l = dir (d);
  n = {l(! [l.isdir]).name};
end

function written = drawntrip (f, old, folder, key, s, version)
  % A drawing whose key (layer, ltype, block or text) is s, the others
  % plain, written and read back, or refused; true when written.
  v = struct ('layer', 'walls', 'ltype', 'DASHED', 'block', 'door', 'text', 'plain text');
  v.(key) = s;
  b = line (draw.Drawing ('b'), [0 0], [1 0]);
  d = layer (draw.Drawing ('trip'), v.layer, 'Linetype', v.ltype);
  d.Layer = v.layer;
  d = line (d, [0 0], [1 1]);
  d.Layer = '0';
  d = text (d, [0 0], v.text, 2.5, 0);
  d = insert (block (d, v.block, b), v.block, [1 2], 0, 1);
  why = flaw (s, ! strcmp (key, 'text'));
  call = @() __dxf__ ('write', f, {d}, {'Version', version}, 'draw.Drawing.write');
  written = isempty (why);
  if (! written)
    refused (f, old, folder, call, refusal ('draw.Drawing.write', why, s));
    return;
  end
  call ();
  [e, labels] = __dxf__ ('readdraw', f, 'draw.readdxf');
  assert (labels, cell (1, 0));
  k = find (strcmp ({e.Layers.name}, v.layer));
  assert (numel (k) == 1, 'layer %s', v.layer);
  assert (e.Layers(k).linetype, v.ltype);
  types = {e.Entities.type};
  assert (e.Entities(strcmp (types, 'line')).layer, v.layer);
  assert (e.Entities(strcmp (types, 'text')).text, v.text);
  assert (e.Entities(strcmp (types, 'insert')).block, v.block);
  assert ({e.Blocks.name}, {v.block});
end

% The cases that went wrong once, then values at random: one per trial,
% the others plain.
cases = {'text', "a^Jb";  'text', 'x^ y^';  'text', "line\nfeed\ttab\r";  'text', '^';
         'text', '\U+0041 \U+00e9 \U+ \\U+0042';  'text', "  both ends  ";
         'text', "'single' \"double\"";  'text', "caf\xC3\xA9 \xF0\x9F\x98\x80";
         'text', "a\xFFb";  'text', "\xC3";  'layer', "caf\xC3\xA9^J'x'";  'layer', "a\xFF";
         'layer', 'a/b';  'block', 'door*';  'ltype', 'dash=dot';  'layer', ' lead';
         'block', 'trail ';  'block', "x\ty";  'text', repmat('ab^', 1, 2000)};
for k = 1:rows (cases)
  for version = {'R2000', 'R12'}
    drawntrip (f, old, folder, cases{k, 1}, cases{k, 2}, version{1});
  end
end
counts = [0 0];
keys = {'layer', 'ltype', 'block', 'text'};
for trial = 1:240
  key = keys{randi (4)};
  s = drawn (pieces, cumw);
  written = drawntrip (f, old, folder, key, s, {'R2000', 'R12'}{randi (2)});
  counts(2 - written)++;
end
% Both ways taken often: the draw is not all one kind.
assert (all (counts > 60), '%d written, %d refused', counts);

% Geometry: the layer and linetype of polylines; readgeom gives layers.
counts = struct ('written', 0, 'refused', 0);
p = geom.Polyline ([0 0; 1 1]);
for trial = 1:120
  layername = 'walls';
  ltype = 'DASHED';
  s = drawn (pieces, cumw);
  if (rand () < 0.5)
    layername = s;
  else
    ltype = s;
  end
  why = flaw (s, true);
  call = @() __dxf__ ('write', f, {p, p}, {'Layer', layername, 'Linetype', ltype}, 'geom.write');
  if (! isempty (why))
    refused (f, old, folder, call, refusal ('geom.write', why, s));
    counts.refused++;
    continue;
  end
  call ();
  [o, l] = __dxf__ ('readgeom', f, 'geom.read');
  assert (numel (o), 2);
  assert (l, {layername, layername});
  counts.written++;
end
assert (counts.written > 30 && counts.refused > 30, '%d written, %d refused', counts.written, counts.refused);
disp ('done');
