#!/usr/bin/python3
"""Drives the real norvadel program as a user would, through the accessibility bus.

Run inside a display and a session bus of its own:
    xvfb-run -a dbus-run-session -- /usr/bin/python3 e2e_shell.py PATH/TO/norvadel
"""

import os
import re
import shutil
import signal
import subprocess
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from norvadel_atspi import Program, Run, find, text_of, wait_for  # noqa: E402

LOGIN_MESSAGE = ("Você não está logado. Por favor acesse o painel de utilidades e faça o login. "
                 "Obrigado!")


def crash_marker(program_folder):
    with open(os.path.join(program_folder, "Crash.ini"), encoding="utf-8") as crash:
        return crash.read()


def ended_during_the_splash(binary):
    """The desktop ends the session while the splash is still on screen: the program ends in order,
    and the next start shows no crash report."""
    with Run(binary, "norvadel-e2e-splash-") as first:
        # The splash stays three seconds; the program is on the bus from its first window on.
        shown = wait_for("the splash or the welcome screen",
                         lambda: find(first.app, pyatspi.ROLE_LABEL, "Inicialização do aplicativo")
                         or find(first.app, pyatspi.ROLE_LABEL, "Obrix System BR - Apresentação"))
        assert shown.name == "Inicialização do aplicativo", "the start-up was over before the test could end it"
        first.end(signal.SIGTERM)
        work = first.work
        first.owns_work = False
    try:
        marker = crash_marker(os.path.join(work, "programa"))
        assert re.search(r"^Crashed=0\r?$", marker, re.M), marker
        with Run(binary, "norvadel-e2e-splash-", work=work) as second:
            shown = wait_for("the welcome screen or a crash report",
                             lambda: find(second.app, pyatspi.ROLE_LABEL, "Obrix System BR - Apresentação")
                             or find(second.app, pyatspi.ROLE_TEXT, "Relatório de crash"))
            assert shown.getRole() == pyatspi.ROLE_LABEL, "a crash report after an orderly end"
            second.end(signal.SIGTERM)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ended_during_the_splash(sys.argv[1])
    with Run(sys.argv[1], "norvadel-e2e-") as run:
        app, home = run.app, run.home
        wait_for("the welcome screen", lambda: find(app, pyatspi.ROLE_LABEL, "Obrix System BR - Apresentação"))
        press = wait_for("the welcome screen's button",
                         lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, "Cadastrar Apostas"))
        press.queryAction().doAction(0)
        news = wait_for("the news area", lambda: find(app, name="Notícias"))
        wait_for("the login message in the news area", lambda: LOGIN_MESSAGE in text_of(news))

        # The side bar hides at the left edge and slides out when the mouse comes near it.
        window = wait_for("the main window", lambda: find(app, pyatspi.ROLE_FRAME, "Norvadel"))
        x, y, width, height = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)

        def reveal():
            subprocess.run(["xdotool", "mousemove", str(x + 300), str(y + height // 2)], check=True)
            subprocess.run(["xdotool", "mousemove", str(x + 10), str(y + height // 2)], check=True)
            return find(app, pyatspi.ROLE_PAGE_TAB, "Configurações")

        wait_for("the side bar's tab Configurações", reveal)
        folder = wait_for("the documents folder in the basic settings",
                          lambda: find(app, pyatspi.ROLE_TEXT, "Pasta de arquivos"))
        documents = wait_for("the documents folder's text", lambda: text_of(folder))
        assert documents.startswith(home), documents

        # Once the mouse is off it, the side bar slides back and the work area is free again.
        subprocess.run(["xdotool", "mousemove", str(x + 600), str(y + height // 2)], check=True)
        wait_for("the side bar slid back", lambda: find(app, pyatspi.ROLE_PAGE_TAB, "Configurações") is None)

        # A screen opened over the welcome screen leaves it shown behind: one press on its window
        # button brings the welcome screen to the front.
        ui = Program(app)
        ui.log_in("Ana Lima", "s3nh@", registration=("Loja", "ana@exemplo", "Tubarão"))
        ui.open_screen("Cadastrar Apostas", "Cadastro de apostas")
        ui.press(app, "Apresentação")
        wait_for("the bet screen hidden", lambda: find(app, pyatspi.ROLE_FILLER, "Cadastro de apostas") is None)
        wait_for("the welcome screen in front", lambda: find(app, pyatspi.ROLE_LABEL, "Bem Vindo - Ana Lima"))

        # The desktop asks the program to end, as at logout: the close sequence runs.
        run.end(signal.SIGTERM)

        with open(os.path.join(run.program_folder, "Crash.ini"), encoding="utf-8") as crash:
            marker = crash.read()
        assert re.search(r"^Crashed=0\r?$", marker, re.M), marker
        with open(os.path.join(run.program_folder, "Log.log"), encoding="utf-8") as log:
            lines = log.read().splitlines()
        entry = re.compile(r"^\d\d:\d\d:\d\d-OK=Inicialização de aplicativo$")
        assert re.match(r"^\[\d+/\d+/\d{4}\]$", lines[0]), lines
        assert entry.match(lines[1]) and entry.match(lines[2]), lines
        assert lines[3:5] == ["Inicialização do procedimento", "Tratamento de Crash"], lines
        assert os.path.isdir(os.path.join(documents, "Obrix", "Norvadel")), documents
        print("e2e_shell: passed")


if __name__ == "__main__":
    main()
