# Sourced by bench/run and bench/dxf once build and work are set: how every
# row is timed, and the table of targets.
#
# A row is a set of contenders, ours first. Each contender is a command that
# runs in a process of its own and prints "FIRST WARM": the processor
# seconds (all threads) of its first call in that process, loading of the
# plug-in or library included and the interpreter's start-up not, and the
# median of its warm calls ("-" when there are none). The contenders run in
# turns, round after round, so that a busy machine slows all alike; a row
# shows the medians over the rounds and, per contender, the median over the
# rounds of ours / that contender's time (below 1: ours is faster).
python=/usr/bin/python3
targets=$work/targets
: > "$targets"

# haspy MODULE: whether Debian's Python has MODULE.
haspy () {
  [ -x "$python" ] && "$python" -c "import $1" 2>/dev/null
}

# isnum TEXT: whether TEXT is a plain non-negative number.
isnum () {
  [[ "$1" =~ ^[0-9]*\.?[0-9]+([eE][-+]?[0-9]+)?$ ]]
}

# med NUMBERS...: the median of the arguments that are numbers, or "-".
med () {
  local v=() x
  for x in "$@"; do isnum "$x" && v+=("$x"); done
  [ ${#v[@]} -eq 0 ] && { echo "-"; return; }
  printf '%s\n' "${v[@]}" | sort -g | awk '{ v[NR] = $1 }
    END { printf "%.4f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# ratio A B: A / B, or "-" when either is not a number or B is 0.
ratio () {
  isnum "$1" && isnum "$2" || { echo "-"; return; }
  awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 == 0) print "-"; else printf "%.2f", a / b }'
}

# oct NAME SETUP CALL WARM [CHECK]: the command of an Octave contender.
# SETUP runs untimed, CALL is timed once and then WARM more times, CHECK
# runs after the timing (an assertion on what CALL left).
oct () {
  local m=$work/oct-$1.m
  cat > "$m" <<EOF
addpath ('$build'); addpath ('$here/../tests/octave');
$2
c0 = cputime (); $3; first = cputime () - c0;
w = zeros (1, $4);
for k = 1:$4
  c0 = cputime (); $3; w(k) = cputime () - c0;
end
${5:-}
if ($4 > 0) printf ('%.4f %.4f\n', first, median (w)); else printf ('%.4f -\n', first); end
EOF
  echo "octave-cli -q --norc --no-history '$m'"
}

# whole CMD...: the command of a contender that is a program of its own,
# timed as a whole process (its start-up included, no warm calls).
whole () {
  echo "/usr/bin/time -f '%U %S' -o '$work/whole.time' $* >/dev/null 2>&1 && awk '{ printf \"%.4f -\\n\", \$1 + \$2 }' '$work/whole.time' || echo failed"
}

# The contenders of the row being built.
labels=()
commands=()
contender () { labels+=("$1"); commands+=("$2"); }

# turns ROUNDS TITLE: runs the contenders in turns and prints the row's
# table; leaves the medians in first[i], warm[i] and the ratios in rfirst[i],
# rwarm[i] (ours / contender i), and empties the contenders.
turns () {
  local rounds=$1 title=$2 r i out f w
  local -A F W
  for ((r = 0; r < rounds; r++)); do
    for ((i = 0; i < ${#commands[@]}; i++)); do
      out=$(bash -c "${commands[$i]}" 2>>"$work/errors" | tail -n 1)
      read -r f w _ <<< "$out"
      isnum "$f" || {
        f=failed; w=failed
        echo "bench: ${labels[$i]} failed" >> "$work/errors"
        ((r)) || echo "row \"$title\": \"${labels[$i]}\" gave no figure" >> "$work/nofigure"
      }
      F[$i,$r]=$f
      W[$i,$r]=${w:--}
    done
  done
  printf "%-52s %9s %9s %9s %9s\n" "$title" "first s" "warm s" "ours/this" "ours/this"
  printf "%-52s %9s %9s %9s %9s\n" "" "" "" "first" "warm"
  first=() warm=() rfirst=() rwarm=()
  for ((i = 0; i < ${#commands[@]}; i++)); do
    local fs=() ws=() rf=() rw=()
    for ((r = 0; r < rounds; r++)); do
      fs+=("${F[$i,$r]}")
      ws+=("${W[$i,$r]}")
      rf+=("$(ratio "${F[0,$r]}" "${F[$i,$r]}")")
      rw+=("$(ratio "${W[0,$r]}" "${W[$i,$r]}")")
    done
    first[$i]=$(med "${fs[@]}")
    warm[$i]=$(med "${ws[@]}")
    rfirst[$i]=$(med "${rf[@]}")
    rwarm[$i]=$(med "${rw[@]}")
    [ "${F[$i,0]}" = failed ] && first[$i]=failed
    printf "%-52s %9s %9s %9s %9s\n" "${labels[$i]}" "${first[$i]}" "${warm[$i]}" \
      "$( ((i)) && echo "${rfirst[$i]}" || echo "")" "$( ((i)) && echo "${rwarm[$i]}" || echo "")"
  done
  echo
  labels=()
  commands=()
}

# target TEXT VALUE le|ge LIMIT: records a target for the final table.
target () {
  printf '%s|%s|%s|%s\n' "$1" "$2" "$3" "$4" >> "$targets"
}

# The final table: every target with its figure, met or missed. Returns
# non-zero, naming each, when a target was missed or a row gave no figure.
targettable () {
  local bad=$work/missed
  : > "$bad"
  echo "targets (CPU seconds, ratios taken in turns in this run)"
  printf "%-62s %9s %9s  %s\n" "target" "figure" "limit" "result"
  local text value op limit met
  while IFS='|' read -r text value op limit; do
    if isnum "$value"; then
      met=$(awk -v v="$value" -v o="$op" -v l="$limit" 'BEGIN {
        print (o == "le" ? v + 0 <= l + 0 : v + 0 >= l + 0) ? "met" : "missed" }')
    else
      met="missed (no figure)"
    fi
    printf "%-62s %9s %9s  %s\n" "$text" "$value" "$([ "$op" = le ] && echo "<= $limit" || echo ">= $limit")" "$met"
    [ "$met" = met ] || echo "target \"$text\": $met" >> "$bad"
  done < "$targets"
  [ -s "$work/nofigure" ] && cat "$work/nofigure" >> "$bad"
  [ -s "$bad" ] || return 0
  echo
  echo "bench: $(wc -l < "$bad") missed:"
  cat "$bad"
  return 1
}
