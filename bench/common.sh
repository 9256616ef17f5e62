# Sourced by bench/run and bench/dxf once build is set: what both scripts
# time their peers with.
python=/usr/bin/python3

# ratio PEER OURS: the peer's seconds over ours, "-" when the peer has none.
ratio () {
  case "$1" in ''|-|failed) echo "-" ;; *) awk -v p="$1" -v o="$2" 'BEGIN { printf "%.1f", p / o }' ;; esac
}

# haspy MODULE: whether Debian's Python has MODULE.
haspy () {
  [ -x "$python" ] && "$python" -c "import $1" 2>/dev/null
}

# The start of an Octave session that times: the build on the path and
# med (F, N), the median of N timed calls of F.
octprelude="
addpath('$build');
function t = med (f, n)
  t = zeros (1, n);
  for k = 1:n
    tic; f (); t(k) = toc;
  end
  t = median (t);
end"
