#!/usr/bin/python3
"""One window per account: a second start of the real norvadel program, while the first one runs
on the same home, hands over to the running window and ends at once with status 0, touching no
file; the first window goes on as it was and closes in order.

Run inside a display and a session bus of its own:
    xvfb-run -a dbus-run-session -- /usr/bin/python3 e2e_single.py PATH/TO/norvadel
"""

import hashlib
import os
import re
import signal
import subprocess
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from norvadel_atspi import Run, application, find, wait_for  # noqa: E402

ALREADY_OPEN = ("norvadel: o Norvadel já está aberto nesta conta do computador; a janela dele foi trazida "
                "para a frente.")


def files_of(run):
    """Every file under the run's program folder and home: its size, time of change and bytes."""
    found = {}
    for top in (run.program_folder, run.home):
        for folder, _, names in os.walk(top):
            for name in names:
                path = os.path.join(folder, name)
                status = os.lstat(path)
                digest = ""
                if os.path.isfile(path) and not os.path.islink(path):
                    with open(path, "rb") as data:
                        digest = hashlib.sha256(data.read()).hexdigest()
                found[path] = (status.st_size, status.st_mtime_ns, digest)
    return found


def find_program(pid):
    app = application(pid)
    return app is not None and find(app, pyatspi.ROLE_FRAME, "Norvadel")


def main():
    with Run(sys.argv[1], "norvadel-e2e-") as run:
        app = run.app
        wait_for("the welcome screen", lambda: find(app, pyatspi.ROLE_LABEL, "Obrix System BR - Apresentação"))
        wait_for("the main window", lambda: find(app, pyatspi.ROLE_FRAME, "Norvadel"))
        before = files_of(run)

        second = subprocess.run([run.program], cwd=run.work, env=run.env, capture_output=True, timeout=60)
        err = second.stderr.decode("utf-8", "replace")
        assert second.returncode == 0, (second.returncode, err)
        assert ALREADY_OPEN in err.splitlines(), err
        # Neither a second window nor the crash report the run marker of the first would cause.
        assert files_of(run) == before, "the second start changed files"

        # The first window goes on as it was, and still closes in order.
        assert run.process.poll() is None, run.output()
        wait_for("the first window still there", lambda: find(app, pyatspi.ROLE_FRAME, "Norvadel"))
        wait_for("its welcome screen still shown",
                 lambda: find(app, pyatspi.ROLE_LABEL, "Obrix System BR - Apresentação"))
        run.end(signal.SIGTERM)
        with open(os.path.join(run.program_folder, "Crash.ini"), encoding="utf-8") as crash:
            marker = crash.read()
        assert re.search(r"^Crashed=0\r?$", marker, re.M), marker

        # Once it has ended, the program starts again.
        again = subprocess.Popen([run.program], cwd=run.work, env=run.env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE)
        try:
            wait_for("the next start's window", lambda: find_program(again.pid))
        finally:
            again.send_signal(signal.SIGTERM)
            again.wait(timeout=60)
        assert again.returncode == 0, again.stderr.read()
        print("e2e_single: passed")


if __name__ == "__main__":
    main()
