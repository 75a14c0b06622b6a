# Helpers the benchmark scripts share: medians, the key=value lines the
# benchmark programs print, the table of figures, and a private X server.
# Sourced, not run.

# The median of the numbers on standard input, one a line.
median() {
  sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "nan"; exit }
    if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The first and third quartiles of the numbers on standard input.
quartiles() {
  sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "nan nan"; exit }
    print v[int((NR - 1) / 4) + 1], v[int(3 * (NR - 1) / 4) + 1] }'
}

# The value of key=value in a line of key=value pairs.
field() {
  tr ' ' '\n' <<<"$1" | sed -n "s/^$2=//p"
}

rows=()
notes=()
# figure, program, reference, ratio, target (a ratio the figure must not exceed)
row() {
  local met
  if [ "$4" = n/a ] || [ "$5" = - ]; then
    met=-
  elif awk -v r="$4" -v t="$5" 'BEGIN { exit !(r <= t) }'; then
    met=yes
  else
    met=NO
  fi
  rows+=("$1|$2|$3|$4|$5|$met")
}

# The rows as a Markdown table, then the notes.
print_table() {
  {
    echo "figure|program|baseline/reference|ratio|target|met?"
    for r in "${rows[@]}"; do
      echo "$r"
    done
  } | awk -F'|' '
    { for (i = 1; i <= NF; i++) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) } n = NR }
    END {
      for (r = 1; r <= n; r++) {
        line = "| "
        for (i = 1; i <= 6; i++) {
          t = cell[r, i]; if (i == 5 && r > 1 && t != "-") t = "<= " t
          line = line sprintf("%-" (w[i] + (i == 5 ? 3 : 0)) "s", t) " | "
        }
        sub(/ $/, "", line); print line
        if (r == 1) {
          line = "|"
          for (i = 1; i <= 6; i++) { d = ""; for (k = 0; k < w[i] + (i == 5 ? 3 : 0) + 2; k++) d = d "-"; line = line d "|" }
          print line
        }
      }
    }'
  for note in "${notes[@]}"; do
    echo "note: $note"
  done
}

# Starts Xvfb on a free display number from 90 up, logging to $1, and points
# DISPLAY at it; its process id is left in xvfb_pid for stop_xvfb.
xvfb_pid=
start_xvfb() {
  local n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do
    n=$((n + 1))
  done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$1" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -S "/tmp/.X11-unix/X$n" ] && break
    sleep 0.1
  done
  if [ ! -S "/tmp/.X11-unix/X$n" ]; then
    stop_xvfb
    return 1
  fi
  export DISPLAY=:$n
}

stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  xvfb_pid=
  unset DISPLAY
}
