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

# FIGURE / REFERENCE to three places, or n/a when the reference is no
# positive number (not measured).
ratio() {
  awk -v f="$1" -v r="$2" 'BEGIN { if (r + 0 > 0 && f ~ /^[0-9.]+$/) printf "%.3f", f / r; else print "n/a" }'
}

# The table of figures. Every row is measured in the run that prints it; a
# target's verdict is "met" or "no", and "-" for a row that has no target.
rows=()
notes=()

# Whether FIGURE meets LIMIT by COMPARISON ("<=" or ">="): prints met or no.
# A figure that is not a number (not measured) meets nothing.
verdict() {
  awk -v f="$1" -v c="$2" -v l="$3" 'BEGIN {
    if (f !~ /^-?[0-9.]+(e[-+]?[0-9]+)?$/) { print "no"; exit }
    ok = (c == ">=") ? (f + 0 >= l + 0) : (f + 0 <= l + 0)
    print ok ? "met" : "no" }'
}

# A figure against a reference: figure, program, reference, ratio, target (a
# ratio the figure must not exceed, or - for none).
row() {
  local met=- limit=-
  if [ "$5" != - ]; then
    limit="<= $5"
    met=$(verdict "$4" "<=" "$5")
  fi
  rows+=("$1|$2|$3|$4|$limit|$met")
}

# A figure held to a limit of its own rather than to a reference: name,
# figure, comparison ("<=" or ">="), limit. Every target the program sets
# itself goes through here or through row, so that each run prints it with
# its verdict.
target() {
  rows+=("$1|$2|-|-|$3 $4|$(verdict "$2" "$3" "$4")")
}

# The one-minute, five-minute and fifteen-minute load averages, for the
# table's heading: figures measured on a busy machine say so.
load_average() {
  cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo unknown
}

# The rows as a Markdown table headed by the load average now, then the notes.
print_table() {
  echo "Load average at the end of the run: $(load_average) (on $(nproc) cores)"
  echo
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
        for (i = 1; i <= 6; i++) line = line sprintf("%-" w[i] "s", cell[r, i]) " | "
        sub(/ $/, "", line); print line
        if (r == 1) {
          line = "|"
          for (i = 1; i <= 6; i++) { d = ""; for (k = 0; k < w[i] + 2; k++) d = d "-"; line = line d "|" }
          print line
        }
      }
    }'
  for note in "${notes[@]}"; do
    echo "note: $note"
  done
}

# With WRITE_README=1, puts the table that print_table wrote to $2 (its
# notes left out) into README.md in place of what stands between the lines
# "<!-- $1 table -->" and "<!-- end of $1 table -->", so that every figure
# the README shows comes from one run, with that run's load average.
write_readme_table() {
  local readme=${root:-.}/README.md
  [ "${WRITE_README:-0}" = 1 ] || return 0
  if ! grep -qxF "<!-- $1 table -->" "$readme" || ! grep -qxF "<!-- end of $1 table -->" "$readme"; then
    echo "README.md has no place marked for the $1 table" >&2
    return 1
  fi
  local fresh
  fresh=$(mktemp)
  awk -v begin="<!-- $1 table -->" -v end="<!-- end of $1 table -->" -v table="$2" '
    $0 == begin { print; print ""; while ((getline l < table) > 0) if (l !~ /^note: /) print l; print ""; skip = 1; next }
    $0 == end { skip = 0 }
    !skip { print }' "$readme" >"$fresh" && cat "$fresh" >"$readme"
  rm -f "$fresh"
}

# Starts Xvfb on a display number it picks itself (-displayfd, so no other
# run can take the number between the choice and the start), logging to $1,
# and points DISPLAY at it; its process id is left in xvfb_pid for stop_xvfb.
xvfb_pid=
start_xvfb() {
  local fifo number=
  fifo=$(mktemp -u /tmp/trellisk-xvfb.XXXXXX)
  mkfifo "$fifo" || return 1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >"$1" 2>&1 &
  xvfb_pid=$!
  # The server writes the number once it accepts connections.
  read -r -t 10 number <"$fifo"
  rm -f "$fifo"
  if [ -z "$number" ]; then
    stop_xvfb
    return 1
  fi
  export DISPLAY=:$number
}

stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  xvfb_pid=
  unset DISPLAY
}
