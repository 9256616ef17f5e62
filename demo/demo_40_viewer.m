function demo_40_viewer ()
  % The viewer __spyglass__ shows a part off screen and captures a picture.
  out = outdir ();

  part = demopart ();

  viewer = file_in_loadpath ('__spyglass__');
  if (isempty (viewer))
    printf ('__spyglass__ is not on the path: build it first.\n');
    return;
  end

  % Without a display the demo brings its own X server and ends it after.
  xpid = [];
  olddisplay = getenv ('DISPLAY');
  if (isempty (olddisplay))
    [xpid, disp] = startx ();
    setenv ('DISPLAY', disp);
  end
  unwind_protect
    [to, from, pid] = popen2 (viewer, {'--hidden'});
    unwind_protect
      expect (from, 'ready');
      fwrite (to, sprintf ('shape %d 0\n', numel (part)));
      fwrite (to, part, 'uint8');
      fputs (to, sprintf ('view 30 35\n'));
      fflush (to);
      expect (from, 'viewed');
      [wh, file] = picture (to, from, fullfile (out, 'part.png'));
      printf ('shape data of %d bytes shown, picture of %dx%d pixels in %s\n', ...
              numel (part), wh(1), wh(2), file);

      % A point pick on the rim of the hole snaps to its centre and leaves
      % a mark there; a face session shows its prompt in the picture.
      fputs (to, sprintf ('project 30 25 8\n'));
      fflush (to);
      xy = sscanf (readline (from), 'point %d %d');
      fputs (to, sprintf ('pickone point\nclick %d %d\npick face\n', xy));
      fflush (to);
      printf ('a click on the rim of the hole picked "%s"\n', readline (from));
      [~, file] = picture (to, from, fullfile (out, 'part-pick.png'));
      printf ('the mark and the prompt in %s\n', file);
      fputs (to, sprintf ('cancel\n'));
      fflush (to);
      expect (from, 'cancel');
      fputs (to, sprintf ('close\n'));
      fflush (to);
      expect (from, 'closed');
    unwind_protect_cleanup
      fclose (to);
      fclose (from);
      waitpid (pid);
    end_unwind_protect
  unwind_protect_cleanup
    if (! isempty (xpid))
      kill (xpid, 15);
      waitpid (xpid);
      unsetenv ('DISPLAY');
    end
  end_unwind_protect
end

% Captures the view at 800 x 600 into a PNG file.
function [wh, file] = picture (to, from, file)
  fputs (to, sprintf ('capture 800 600\n'));
  fflush (to);
  line = readline (from);
  wh = sscanf (line, 'image %d %d');
  if (numel (wh) != 2)
    error ('demo: the viewer answered "%s"', line);
  end
  pixels = readbytes (from, 3 * wh(1) * wh(2));
  % Rows come top first, each pixel red, green, blue.
  img = permute (reshape (pixels, 3, wh(1), wh(2)), [3 2 1]);
  imwrite (img, file);
end

% Starts Xvfb on a display number it picks itself; returns its pid.
function [pid, disp] = startx ()
  fdfile = [tempname() '.fd'];
  [~, out] = system (sprintf (['Xvfb -displayfd 3 -nolisten tcp 3>%s >/dev/null 2>&1 ' ...
                               '</dev/null & echo $!'], fdfile));
  pid = str2double (out);
  disp = '';
  for k = 1:300
    txt = fileread_quiet (fdfile);
    if (any (txt == "\n"))
      disp = [':' strtrim(txt)];
      break;
    end
    pause (0.05);
  end
  unlink (fdfile);
  if (isempty (disp))
    error ('demo: Xvfb did not start');
  end
end

function txt = fileread_quiet (file)
  txt = '';
  if (exist (file, 'file'))
    txt = fileread (file);
  end
end

% The viewer's pipes do not block: wait for data as it comes.
function line = readline (from)
  line = '';
  for k = 1:3000
    s = fgetl (from);
    if (ischar (s))
      line = [line s];
      return;
    end
    fclear (from);
    pause (0.01);
  end
  error ('demo: the viewer did not answer');
end

function bytes = readbytes (from, n)
  bytes = zeros (n, 1, 'uint8');
  have = 0;
  for k = 1:3000
    [b, count] = fread (from, n - have, 'uint8=>uint8');
    bytes(have + 1:have + count) = b;
    have += count;
    if (have == n)
      return;
    end
    fclear (from);
    pause (0.01);
  end
  error ('demo: the picture did not arrive');
end

function expect (from, word)
  line = readline (from);
  if (! strcmp (line, word))
    error ('demo: expected "%s" from the viewer, got "%s"', word, line);
  end
end
