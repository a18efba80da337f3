#!/usr/bin/env bash
# Fails when a source file lies in a folder that has no rank in the order of
# subsystems (tools/layers.txt), or includes a header of a folder above its
# own (lower code reaches up only through registered hooks), or when the
# table's ranked rows are out of rank order or one ranked folder lies inside
# another. Inside a library whose row is followed by indented rows, the
# same holds between its sub-folders: every source lies in a ranked
# sub-folder, and a sub-folder includes only its own rank and below.
set -u
top=${1:-$(git rev-parse --show-toplevel)}
cd "$top" || exit 2
table=tools/layers.txt
[ -r "$table" ] || { echo "layering: no $table under $top"; exit 2; }

# Every source file below the top, but in hidden folders and build trees
# (folders with a CMakeCache.txt, looked for two levels down); "./" is
# dropped so that paths start with their folder.
prune=(-name '.*')
while IFS= read -r tree; do prune+=(-o -path "$tree"); done \
  < <(find . -mindepth 2 -maxdepth 3 -name CMakeCache.txt -printf '%h\n')
sources=$(find . -mindepth 1 -type d \( "${prune[@]}" \) -prune -o \
               -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cc' -o -name '*.cpp' \
                          -o -name '*.def' -o -name '*.inc' \) -print | sed 's|^\./||' | sort)

# One awk pass: the table first, then "file" lines (every source, for its
# folder's rank), then "file include" pairs of every quoted include.
{
  echo "@sources"
  echo "$sources"
  echo "@includes"
  echo "$sources" | grep -v '^$' | tr '\n' '\0' |
    xargs -0 grep -HoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' 2>/dev/null |
    sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"/ \1/'
} | awk -v table="$table" '
    BEGIN {
      while ((getline line < table) > 0) {
        if (line ~ /^[[:space:]]*(#|$)/) continue
        split(line, field)
        # An indented row ranks a sub-folder inside the library of the row
        # above it: the sub-folders of such a library include only their
        # own rank and below, as the libraries do.
        if (line ~ /^[[:space:]]/) {
          if (library == "" || index(field[1], library "/") != 1) {
            print table ": " field[1] " is indented but does not lie in the library above it"; bad = 1
            continue
          }
          if (field[2] !~ /^[0-9]+$/) {
            print table ": " field[1] " has no rank inside " library; bad = 1
            continue
          }
          if (lastSubRank != "" && field[2] + 0 < lastSubRank + 0) {
            print table ": " field[1] " (" field[2] ") is below the row before it inside " library; bad = 1
          }
          lastSubRank = field[2]
          subFolders[++subCount] = field[1]; subRanks[field[1]] = field[2]; subLibrary[field[1]] = library
          hasSubRanks[library] = 1
          continue
        }
        folders[++count] = field[1]; ranks[field[1]] = field[2]
        library = (field[2] == "outside") ? "" : field[1]; lastSubRank = ""
        # The ranked rows go in rank order, so that the build can read the
        # order of layers off the table.
        if (field[2] != "outside") {
          if (lastRank != "" && field[2] + 0 <= lastRank + 0) {
            print table ": " field[1] " (" field[2] ") is not above the row before it"; bad = 1
          }
          lastRank = field[2]
        }
      }
      # One folder, one rank: a ranked folder inside another ranked folder
      # would make one folder hold two layers.
      for (i = 1; i <= count; i++)
        for (j = 1; j <= count; j++)
          if (i != j && ranks[folders[i]] != "outside" && ranks[folders[j]] != "outside" &&
              index(folders[j], folders[i] "/") == 1) {
            print table ": " folders[j] " is a ranked folder inside the ranked folder " folders[i]; bad = 1
          }
    }
    # The rank of the longest folder of the table that holds the path:
    # "outside", a number, or "" when none does.
    function rank(path,   i, best, bestLength) {
      best = ""; bestLength = 0
      for (i = 1; i <= count; i++)
        if (index(path, folders[i] "/") == 1 && length(folders[i]) > bestLength) {
          best = ranks[folders[i]]; bestLength = length(folders[i])
        }
      return best
    }
    # The library (ranked folder) that holds the path, or "".
    function libraryOf(path,   i, best) {
      best = ""
      for (i = 1; i <= count; i++)
        if (ranks[folders[i]] != "outside" && index(path, folders[i] "/") == 1 && length(folders[i]) > length(best))
          best = folders[i]
      return best
    }
    # The ranked sub-folder of a library with sub-ranks that holds the path,
    # or "" when none does.
    function subFolderOf(path,   i, best) {
      best = ""
      for (i = 1; i <= subCount; i++)
        if (index(path, subFolders[i] "/") == 1 && length(subFolders[i]) > length(best))
          best = subFolders[i]
      return best
    }
    /^@sources$/ { section = "sources"; next }
    /^@includes$/ { section = "includes"; next }
    section == "sources" && NF {
      if (rank($1) == "") {
        folder = $1; sub(/\/[^\/]*$/, "", folder)
        folder = (folder == $1) ? "the top folder" : folder "/"
        if (!(folder in reported)) {
          reported[folder] = 1
          print folder " has sources but no rank in " table " (first: " $1 ")"
          bad = 1
        }
      }
      lib = libraryOf($1)
      if (lib in hasSubRanks && subFolderOf($1) == "") {
        folder = $1; sub(/\/[^\/]*$/, "", folder)
        if (!(folder in reported)) {
          reported[folder] = 1
          print folder "/ has sources but no rank inside " lib " in " table " (first: " $1 ")"
          bad = 1
        }
      }
      next
    }
    section == "includes" {
      own = rank($1); theirs = rank($2)
      if (own == "" || own == "outside" || theirs == "" || theirs == "outside") next
      if (theirs + 0 > own + 0) { print $1 " includes " $2 ", a higher layer"; bad = 1; next }
      lib = libraryOf($1)
      if (!(lib in hasSubRanks) || libraryOf($2) != lib) next
      mine = subFolderOf($1); other = subFolderOf($2)
      if (mine != "" && other != "" && subRanks[other] + 0 > subRanks[mine] + 0) {
        print $1 " includes " $2 ", a higher rank inside " lib; bad = 1
      }
    }
    END {
      if (bad) exit 1
      print "layering: every source folder has a rank, no upward includes (between libraries or inside one)"
    }'
