#!/usr/bin/python3
"""The crash report on the real norvadel program, driven through the accessibility bus: a run
killed with SIGKILL, the next start showing the crash dialog with the newest log day, "Feedback"
and OK mailing it to a real SMTP server on loopback, then an orderly close that resets the run
marker and does not wait for an internet check that cannot connect; the crash settings, which hold
the mail password, end up readable by their owner only.

Run inside a display and a session bus of its own:
    xvfb-run -a dbus-run-session -- /usr/bin/python3 e2e_crash.py PATH/TO/norvadel
"""

import glob
import json
import os
import re
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

import pyatspi

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from norvadel_atspi import Program, Run, find, text_of, wait_for  # noqa: E402


def black_hole():
    """A loopback port whose connections never complete: its listener's queue is full."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(0)
    port = listener.getsockname()[1]
    fillers = []
    for _ in range(8):
        filler = socket.socket()
        filler.setblocking(False)
        filler.connect_ex(("127.0.0.1", port))
        fillers.append(filler)
        # Connected at once while the queue has room; the first attempt left pending fills it.
        _, connected, _ = select.select([], [filler], [], 0.3)
        if not connected:
            break
    probe = socket.socket()
    probe.settimeout(0.5)
    try:
        probe.connect(("127.0.0.1", port))
        raise AssertionError("the black hole port accepts connections")
    except socket.timeout:
        pass
    finally:
        probe.close()
    return port, [listener] + fillers


def crashed(program_folder):
    with open(os.path.join(program_folder, "Crash.ini"), encoding="utf-8") as crash:
        marker = crash.read()
    found = re.search(r"^Crashed=([01])\r?$", marker, re.M)
    assert found, marker
    return found.group(1) == "1"


def ended_during_the_crash_report(binary):
    """The desktop ends the session while the start-up crash report waits for an answer: the
    program ends in order, and the next start shows no crash report."""
    with Run(binary, "norvadel-e2e-crash-end-") as first:
        Program(first.app).title("Obrix System BR - Apresentação")
        first.process.kill()
        first.process.wait()
        work, program_folder = first.work, first.program_folder
        first.owns_work = False
    try:
        assert crashed(program_folder)
        with Run(binary, "norvadel-e2e-crash-end-", work=work) as second:
            wait_for("the crash report", lambda: find(second.app, pyatspi.ROLE_TEXT, "Relatório de crash"))
            second.end(signal.SIGTERM)
        assert not crashed(program_folder)
        with Run(binary, "norvadel-e2e-crash-end-", work=work) as third:
            shown = wait_for("the welcome screen or a crash report",
                             lambda: find(third.app, pyatspi.ROLE_LABEL, "Obrix System BR - Apresentação")
                             or find(third.app, pyatspi.ROLE_TEXT, "Relatório de crash"))
            assert shown.getRole() == pyatspi.ROLE_LABEL, "a crash report after an orderly end"
            third.end(signal.SIGTERM)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    binary = sys.argv[1]
    ended_during_the_crash_report(binary)
    mails = tempfile.mkdtemp(prefix="norvadel-e2e-mail-")
    server = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "..", "support", "smtp_sink.py"), mails],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    smtp_port = int(server.stdout.readline().split()[1])  # "PORT <number>", once it listens
    hole_port, hole_sockets = black_hole()
    work = None
    try:
        with Run(binary, "norvadel-e2e-crash-") as first:
            Program(first.app).title("Obrix System BR - Apresentação")
            # Killed: the run marker stays set.
            first.process.kill()
            first.process.wait()
            work, program_folder = first.work, first.program_folder
            first.owns_work = False
        with open(os.path.join(program_folder, "Crash.ini"), encoding="utf-8") as crash:
            assert re.search(r"^Crashed=1\r?$", crash.read(), re.M)
        with open(os.path.join(program_folder, "Log.log"), encoding="utf-8") as log:
            newest_day = log.read().splitlines()[0]
        assert re.match(r"^\[\d+/\d+/\d{4}\]$", newest_day), newest_day
        with open(os.path.join(program_folder, "frmCrashConfig.ini"), "w", encoding="utf-8", newline="") as config:
            config.write("[Geral]\r\nUserName=José\r\nEmpresa=Lotérica Sorte\r\nemail=jose@loja.example\r\n"
                         "CC=copia@loja.example\r\nCCO=oculta@loja.example\r\nAvisaSempre=0\r\n"
                         "[SMTP]\r\nHost=127.0.0.1\r\nUsername=erros@norvadel.example\r\nPorta=%d\r\n" % smtp_port)
        os.chmod(os.path.join(program_folder, "frmCrashConfig.ini"), 0o644)  # as an earlier version left it
        with open(os.path.join(program_folder, "CheckLan.ini"), "w", encoding="utf-8", newline="") as monitor:
            monitor.write("[CheckCom]\r\nURL=http://127.0.0.1:%d/\r\n" % hole_port)

        with Run(binary, "norvadel-e2e-crash-", work=work) as second:
            app = second.app
            memo = wait_for("the crash report", lambda: find(app, pyatspi.ROLE_TEXT, "Relatório de crash"))
            wait_for("the newest log day in the report", lambda: text_of(memo).startswith(newest_day))
            feedback = wait_for("the choice Feedback", lambda: find(app, pyatspi.ROLE_RADIO_BUTTON, "Feedback"))
            assert feedback.getState().contains(pyatspi.STATE_CHECKED)
            wait_for("the button OK", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, "OK")).queryAction().doAction(0)
            confirmation = wait_for("the confirmation",
                                    lambda: find(app, pyatspi.ROLE_LABEL, "Email enviado com sucesso!"))
            box = confirmation.parent
            wait_for("the confirmation's OK", lambda: find(box, pyatspi.ROLE_PUSH_BUTTON, "OK")).queryAction() \
                .doAction(0)
            Program(app).title("Obrix System BR - Apresentação")

            received = wait_for("the mail at the server", lambda: sorted(glob.glob(os.path.join(mails, "*.json"))))
            with open(received[0], encoding="utf-8") as mail_file:
                mail = json.load(mail_file)
            assert mail["rcpt_tos"] == ["erros@norvadel.example", "copia@loja.example", "oculta@loja.example"], mail
            assert mail["headers"]["subject"] == "Feed From: Lotérica Sorte", mail["headers"]
            body = mail["body"].splitlines()
            assert body[:4] == ["Norvadel", "/" + "-" * 40 + "/", "/" + "-" * 40 + "/", newest_day], body

            # The monitor's check cannot connect (its light stays off); the close does not wait for it.
            wait_for("the monitor's check under way",
                     lambda: find(app, name="Checagem", showing=False, description="desligado"))
            started = time.monotonic()
            second.end(signal.SIGTERM)
            elapsed = time.monotonic() - started
            assert elapsed < 5, "the close took %.1f s" % elapsed
            with open(os.path.join(program_folder, "Crash.ini"), encoding="utf-8") as crash:
                marker = crash.read()
            assert re.search(r"^Crashed=0\r?$", marker, re.M), marker
        # Written readable by everyone above; it holds the mail password, so only its owner may read it now.
        mode = os.stat(os.path.join(program_folder, "frmCrashConfig.ini")).st_mode & 0o777
        assert mode == 0o600, "frmCrashConfig.ini has mode %o" % mode
        print("e2e_crash: passed")
    finally:
        for sock in hole_sockets:
            sock.close()
        server.stdin.close()  # the end of its input ends the sink
        server.wait()
        shutil.rmtree(mails, ignore_errors=True)
        if work:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
