#!/usr/bin/env python3
"""A small RFC 3161 time-stamp server on 127.0.0.1 for the signing test: each request is
answered by `openssl ts -reply` with the certificate and key in FOLDER (tsa.pem, tsa.key).
Writes the port it listens on to FOLDER/port once it is ready.

usage: time-stamp-server.py FOLDER
"""
import http.server
import os
import subprocess
import sys

CONFIGURATION = """[ tsa ]
default_tsa = test_tsa
[ test_tsa ]
serial = {folder}/serial
crypto_device = builtin
signer_digest = sha256
default_policy = 1.2.3.4.1
other_policies = 1.2.3.4.2
digests = sha256, sha1
accuracy = secs:1
ordering = yes
tsa_name = no
ess_cert_id_chain = no
ess_cert_id_alg = sha256
"""


def main():
    folder = os.path.abspath(sys.argv[1])
    configuration = os.path.join(folder, "tsa.cnf")
    with open(configuration, "w") as file:
        file.write(CONFIGURATION.format(folder=folder))
    with open(os.path.join(folder, "serial"), "w") as file:
        file.write("01\n")

    class TimeStampHandler(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            query = self.rfile.read(int(self.headers.get("Content-Length", "0")))
            reply = subprocess.run(
                ["openssl", "ts", "-reply", "-config", configuration, "-queryfile", "/dev/stdin",
                 "-inkey", os.path.join(folder, "tsa.key"), "-signer", os.path.join(folder, "tsa.pem"),
                 "-out", "/dev/stdout"],
                input=query, capture_output=True)
            sys.stderr.write(reply.stderr.decode(errors="replace"))
            self.send_response(200 if reply.returncode == 0 else 500)
            self.send_header("Content-Type", "application/timestamp-reply")
            self.send_header("Content-Length", str(len(reply.stdout)))
            self.end_headers()
            self.wfile.write(reply.stdout)

        def log_message(self, format, *arguments):
            sys.stderr.write(format % arguments + "\n")

    server = http.server.HTTPServer(("127.0.0.1", 0), TimeStampHandler)
    port_file = os.path.join(folder, "port")
    with open(port_file + ".tmp", "w") as file:
        file.write(str(server.server_address[1]))
    os.replace(port_file + ".tmp", port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
