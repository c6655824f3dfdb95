"""A mail sink for the tests: an aiosmtpd handler that keeps every message it accepts as one JSON
file in a folder, with the envelope, the raw message and the fields as Python's own mail parser
reads them. A recipient whose local part is "recusado" is refused.

Run as a program it listens on a free port of 127.0.0.1, prints "PORT <number>" once it accepts
connections, and serves until its input ends (the test that started it closes it, or ends):
    /usr/bin/python3 tests/support/smtp_sink.py FOLDER
As a handler of aiosmtpd's own command line, on a port of the caller's choosing:
    PYTHONPATH=tests/support /usr/bin/python3 -m aiosmtpd -n -l 127.0.0.1:PORT -c smtp_sink.Sink FOLDER
"""

import asyncio
import email
import email.policy
import email.utils
import functools
import itertools
import json
import os
import sys

from aiosmtpd.smtp import SMTP


class Sink:
    def __init__(self, folder):
        self.folder = folder
        self.count = itertools.count(1)

    @classmethod
    def from_cli(cls, parser, *args):
        if len(args) != 1:
            parser.error("smtp_sink.Sink takes the folder for the messages")
        return cls(args[0])

    async def handle_HELO(self, server, session, envelope, hostname):
        session.host_name = hostname
        self.greeting = "HELO " + hostname
        return "250 {}".format(server.hostname)

    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        self.greeting = "EHLO " + hostname
        session.host_name = hostname
        return responses

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.split("@")[0] == "recusado":
            return "550 5.1.1 <{}>: recipient refused".format(address)
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        raw = envelope.original_content or envelope.content
        if isinstance(raw, str):
            raw = raw.encode("utf-8", "surrogateescape")
        message = email.message_from_bytes(raw, policy=email.policy.default)
        try:
            date = email.utils.parsedate_to_datetime(message["Date"]).isoformat()
        except Exception:
            date = None
        body = message.get_content() if message.get_content_type() == "text/plain" else None
        if body is not None:  # lines as text: the CR LF of the wire is no part of them
            body = body.replace("\r\n", "\n")
        record = {
            "greeting": getattr(self, "greeting", ""),
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "raw": raw.decode("utf-8", "replace"),
            "headers": {key.lower(): str(value) for key, value in message.items()},
            "date": date,
            "charset": message.get_content_charset(),
            "body": body,
        }
        number = next(self.count)
        path = os.path.join(self.folder, "%04d.json" % number)
        with open(path + ".tmp", "w", encoding="utf-8") as out:
            json.dump(record, out, ensure_ascii=False)
        os.replace(path + ".tmp", path)
        return "250 Message accepted for delivery"


def main():
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    # As aiosmtpd's command line makes it: no size limit, no SMTPUTF8, no TLS.
    factory = functools.partial(SMTP, Sink(sys.argv[1]), data_size_limit=None, loop=loop)
    server = loop.run_until_complete(loop.create_server(factory, host="127.0.0.1", port=0))
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    loop.run_until_complete(loop.run_in_executor(None, sys.stdin.read))
    server.close()
    loop.run_until_complete(server.wait_closed())
    loop.close()


if __name__ == "__main__":
    main()
