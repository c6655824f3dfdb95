#!/bin/sh
# Makes the self-signed certificate of the results server's HTTPS tests (tests/lottery): for
# 127.0.0.1 and localhost, valid for a century, its key unencrypted. Test use only.
set -e
cd "$(dirname "$0")"
openssl req -x509 -newkey rsa:2048 -nodes -days 36500 -subj "/CN=127.0.0.1" \
    -addext "subjectAltName=IP:127.0.0.1,DNS:localhost" -keyout server.key -out server.crt
