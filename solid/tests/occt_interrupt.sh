#!/bin/bash
# occt_interrupt.sh BUILD_DIR: long __occt__ commands answer signals. Each
# case runs in an Octave of its own, fed a script on standard input: the
# setup, the long command (which runs far longer than the wait below when
# nothing stops it), then a small command. SIGINT, sent once the long
# command is under way, must end it with Octave's interrupt so the small
# command runs in the same session; SIGTERM must end Octave as at its
# prompt. Either must happen within the wait.
build=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
wait_s=6
failed=0

setup="addpath ('$build'); addpath ('$here'); o = @(varargin) __occt__ (varargin{:});
xy = [0 0 0; 1 0 0; 0 1 0; 0 0 1];
square = struct ('frame', xy, 'outline', polypath ([9.5 -0.5 0; 10.5 -0.5 0; 10.5 0.5 0; 9.5 0.5 0]), 'holes', {{}});"

# run NAME SIGNAL SETUP LONG [DELAY]: the signal goes DELAY seconds (2 by
# default) into the long command.
run () {
  local name=$1 sig=$2 prep=$3 long=$4 delay=${5:-2}
  printf '%s\n%s\ndisp (%s);\n%s printf ("finished\\n");\nprintf ("next %%g\\n", o (%s, %s, o (%s, %s, 1, 2, 3), 1e-9));\n' \
    "$setup" "$prep" "'ready'" "$long" "'volume'" "'c'" "'box'" "'c'" > in.m
  octave-cli -q --norc --no-history < in.m > out.txt 2>&1 &
  local pid=$! i
  for i in $(seq 1200); do grep -q '^ready' out.txt && break; kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  # Well inside the long command.
  sleep "$delay"
  kill -"$sig" $pid
  # The wait is wall-clock time: on a loaded machine the polls themselves
  # take long.
  local ended=0 answered=0 deadline=$(($(date +%s%N) + wait_s * 1000000000))
  for (( ; ; )); do
    # Look for the answer first: the session ends soon after giving it.
    grep -q '^next' out.txt && { answered=1; break; }
    if ! kill -0 $pid 2>/dev/null; then ended=1; break; fi
    [ "$(date +%s%N)" -lt $deadline ] || break
    sleep 0.1
  done
  # The session then ends at the end of its input; one that hangs is killed.
  for i in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill -0 $pid 2>/dev/null && kill -KILL $pid
  wait $pid 2>/dev/null
  local rc=$? ok=1
  grep -q '^finished' out.txt && ok=0
  # A refusal would also skip "finished": only the interrupt may end it.
  grep -q 'error:' out.txt && ok=0
  if [ "$sig" = INT ]; then
    # Within the wait: a command that ran to its end and was interrupted
    # only afterwards would also skip "finished" and reach "next" later.
    [ $answered = 1 ] && grep -q '^next 6$' out.txt || ok=0
  else
    [ $ended = 1 ] && [ $rc != 0 ] && grep -q 'caught signal Terminated' out.txt || ok=0
  fi
  if [ $ok = 1 ]; then
    echo "ok   $name $sig"
  else
    echo "FAIL $name $sig (exit $rc):"; sed 's/^/     /' out.txt; failed=1
  fi
}

helix="s = o ('helix', 'c', square, 2, 1500, 10);"
run helix INT "" "$helix"
run helix TERM "" "$helix"
run boolean INT "h = o ('helix', 'c', square, 2, 200, 10); bar = o ('translate', 'c', o ('box', 'c', 1, 420, 1), [9.75 -10 -0.25]);" \
  "r = o ('fuse', 'c', h, bar);"
run sweep INT "n = 8000; k = (0:n)'; spine = polypath ([0.364 * mod(k, 2), 0 * k, 2 * k], false);
c = struct ('vertices', [0.5 0 0; -0.5 0 0], 'midpoints', [0 0.5 0; 0 -0.5 0], 'splines', {cell(1, 2)}, 'closed', true);" \
  "s = o ('sweep', 'c', struct ('frame', xy, 'outline', c, 'holes', {{}}), spine);"
# 2000 overlapping tetrahedra, fused two at a time.
run polyhedron INT "n = 2000; rand ('seed', 1); V = repmat (xy, n, 1) + kron (10 * rand (n, 3), ones (4, 1)); T = repmat ([1 3 2; 1 2 4; 2 3 4; 1 4 3], n, 1) + kron (4 * (0:n-1)', ones (4, 3));" \
  "s = o ('polyhedron', 'c', V, T, false);"
# A plate with 676 holes, every edge rounded: the fillet's builder never
# looks at its progress range.
run fillet INT "tools = {}; for i = 1:26, for j = 1:26, tools{end+1} = o ('translate', 'c', o ('cylinder', 'c', 0.3, 3), [2*i 2*j -1]); end, end
p = o ('cut', 'c', o ('box', 'c', 54, 54, 1), tools{:}); p = p{1};" \
  "r = o ('fillet', 'c', p, 1:o ('count', 'c', p, 'edge'), 0.1);"
# An outline of 12000 edges offset: Open CASCADE's 2D offset takes no
# progress range.
run offset2d INT "n = 12000; t = (0:n-1)' * 2 * pi / n; r = 10 + 0.5 * sin (40 * t);
wavy = struct ('frame', xy, 'outline', polypath ([r.*cos(t) r.*sin(t)]), 'holes', {{}});" \
  "f = o ('offset2d', 'c', wavy, -0.2, 0, xy);"
run tessellate INT "b = o ('sphere', 'c', 1);" "t = o ('tessellate', 'c', b, 6e-5, 20);"
# A STEP file of a box and 1.5 million points that nothing uses: Open CASCADE
# spends seconds in its parse and model loading, which take no progress
# range, before the transfer, which does. The signal comes once our own
# text pass, which takes a second or two, is over.
octave-cli -q --norc --no-history --eval "addpath ('$build'); __occt__ ('writestep', 'c', __occt__ ('box', 'c', 1, 2, 3), 'box.step', 'box', [], {});" \
  && { head -n -2 box.step
       awk 'BEGIN { for (i = 1000000; i < 2500000; i++) printf "#%d=CARTESIAN_POINT(\x27\x27,(%d.,2.,3.));\n", i, i }'
       tail -n 2 box.step; } > big.step || { echo "FAIL cannot write big.step"; exit 1; }
run readstep INT "" "r = o ('readstep', 'c', 'big.step');" 5
run readassembly INT "" "r = o ('readassembly', 'c', 'big.step', 'top');" 5
# A fine straight knurl runs for half a minute: at 2 s it lays out and
# builds the skin, from about 10 s on it checks the rebuilt solid.
knurl="k = o ('knurl', 'c', o ('cylinder', 'c', 10, 20), 1, 0.022, 0, 0, false, 90, zeros (0, 3));"
run knurl INT "" "$knurl"
run "knurl's check" INT "" "$knurl" 15
exit $failed
