' stdin
' On standard input a byte order mark before the first line is skipped,
' CR LF ends lines, and each line runs whatever the lines before did.
first
second