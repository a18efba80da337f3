' GOTO continues at its label; a GOTO to a label that the program does not
' have is an error before any line runs.
goto skip
frobnicate
skip:
goto nowhere
