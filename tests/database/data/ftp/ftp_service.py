#!/usr/bin/env python3
"""A local FTP server that plays the data service for the FTP session tests.

It listens on 127.0.0.1 only, on a port of the system's choice (written to
--port-file), serves --root as "/", and accepts the user "ftp" with the
password --password. When a request arrives in /input (any file name) it
reads the request's lines 1 (time) and 2 (user), waits --reply-delay
seconds, and makes /output/<user><time> holding GETDATA.TSD (a copy of
--tsd) and FOUND.LOG (--found-log text), first under the name
<user><time>.part, which it keeps for --part-delay seconds (--no-tsd
leaves GETDATA.TSD out, as a service that found nothing does). Every command it receives is
appended to --command-log, one per line ("CMD arg", the PASS argument
included, so that a test sees what went over the wire). --quit-delay holds
the answer to QUIT back. The server ends after --lifetime seconds.
"""
import argparse
import os
import shutil
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--command-log", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--tsd", required=True)
    parser.add_argument("--found-log", default="Request processed\n")
    parser.add_argument("--reply-delay", type=float, default=0.0)
    parser.add_argument("--quit-delay", type=float, default=0.0)
    parser.add_argument("--part-delay", type=float, default=0.0)
    parser.add_argument("--no-tsd", action="store_true")
    parser.add_argument("--lifetime", type=float, default=60.0)
    args = parser.parse_args()

    for folder in ("input", "output"):
        os.makedirs(os.path.join(args.root, folder), exist_ok=True)

    def make_reply(request_path):
        with open(request_path, "r", newline="") as request:
            lines = request.read().splitlines()
        if len(lines) < 2:
            return
        time.sleep(args.reply_delay)
        reply = os.path.join(args.root, "output", lines[1] + lines[0])
        os.makedirs(reply + ".part", exist_ok=True)
        if not args.no_tsd:
            shutil.copyfile(args.tsd, os.path.join(reply + ".part", "GETDATA.TSD"))
        with open(os.path.join(reply + ".part", "FOUND.LOG"), "w") as found:
            found.write(args.found_log)
        time.sleep(args.part_delay)
        os.rename(reply + ".part", reply)

    class ServiceHandler(FTPHandler):
        def pre_process_command(self, line, cmd, arg):
            with open(args.command_log, "a") as log:
                log.write(cmd + (" " + arg if arg else "") + "\n")
            return super().pre_process_command(line, cmd, arg)

        def ftp_QUIT(self, line):
            if args.quit_delay > 0:
                time.sleep(args.quit_delay)
            return super().ftp_QUIT(line)

        def on_file_received(self, file):
            if os.path.dirname(file) == os.path.join(os.path.realpath(args.root), "input"):
                threading.Thread(target=make_reply, args=(file,), daemon=True).start()

    authorizer = DummyAuthorizer()
    authorizer.add_user("ftp", args.password, args.root, perm="elradfmw")
    ServiceHandler.authorizer = authorizer
    server = FTPServer(("127.0.0.1", 0), ServiceHandler)
    with open(args.port_file + ".part", "w") as port:
        port.write(str(server.socket.getsockname()[1]))
    os.rename(args.port_file + ".part", args.port_file)
    threading.Timer(args.lifetime, lambda: os._exit(0)).start()
    server.serve_forever(timeout=0.2, handle_exit=False)


if __name__ == "__main__":
    sys.exit(main())
