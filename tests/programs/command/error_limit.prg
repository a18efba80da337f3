' RUN's number option is the error limit: errors are logged and the run
' goes on until their count reaches it; the error that reaches it is
' shown and halts the program, so the fourth line never runs. The third
' error appears twice: once as the log's last entry, once as the message.
run(3) error_limit_body.txt
