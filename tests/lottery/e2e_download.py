#!/usr/bin/python3
"""Downloads the operator's results spreadsheet through the real norvadel program, as a player
would, from a results server on loopback (results_server.py) named in Resultados.ini: the contests
arrive in the grid and in Concursos.inx; a server that answers 404 then leaves both as they were.

Run inside a display and a session bus of its own:
    xvfb-run -a dbus-run-session -- /usr/bin/python3 e2e_download.py PATH/TO/norvadel
"""

import os
import signal
import sys

import pyatspi

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, HERE)
from norvadel_atspi import Program, Run, cell, find, wait_for  # noqa: E402
import results_server  # noqa: E402

USER = "Paulo Lima"
PASSWORD = "c0nc@rso 48"

FIXTURES = os.path.realpath(os.path.join(HERE, "..", "data", "xlsx"))
# Contests 1 to 6 of the operator's sheet, the newest on top, as the list shows them (the prize
# value in its one money form).
NEWEST = ["00006", "07;13;19;22;40;47", "R$ 0,00", "0", ""]


def settings(run, url):
    with open(os.path.join(run.program_folder, "Resultados.ini"), "w", encoding="utf-8", newline="") as ini:
        ini.write("[Download]\r\nURL=%s\r\nTempoLimite=20\r\n" % url)


def main():
    server = results_server.serve(FIXTURES)
    base = "http://127.0.0.1:%d" % server.server_address[1]
    try:
        with Run(sys.argv[1], "norvadel-e2e-download-") as run:
            ui = Program(run.app)
            ui.title("Obrix System BR - Apresentação")
            ui.log_in(USER, PASSWORD, ("Lotérica do Paulo", "paulo@exemplo", "Rex"))
            results = ui.open_screen("Lançar concursos", "Lançamento de resultados")
            grid = wait_for("the contests", lambda: find(results, pyatspi.ROLE_TABLE, "Concursos"))
            assert grid.queryTable().nRows == 1, grid.queryTable().nRows  # the empty bottom row

            # Through a redirect, as the operator's portal may send it.
            settings(run, base + "/redirect?to=/xlsx/operator.xlsx")
            ui.press(results, "Baixar resultados")
            ui.message("Resultados baixados: 6 concursos novos foram adicionados à lista.")
            download = ui.button(results, "Baixar resultados")
            wait_for("the contests downloaded", lambda: grid.queryTable().nRows == 7
                     and download.getState().contains(pyatspi.STATE_ENABLED))
            row = [cell(grid, 0, column) for column in range(5)]
            assert row == NEWEST, row
            assert cell(grid, 5, 0) == "00001", cell(grid, 5, 0)

            # A server without the file: the message names the address and the status; the list stays.
            missing = base + "/xlsx/nada.xlsx"
            settings(run, missing)
            ui.press(results, "Baixar resultados")
            ui.message('Não foi possível baixar os resultados de "%s": o servidor respondeu HTTP 404 '
                       '(File not found).' % missing)
            wait_for("the button back", lambda: download.getState().contains(pyatspi.STATE_ENABLED))
            assert grid.queryTable().nRows == 7, grid.queryTable().nRows
            assert [cell(grid, 0, column) for column in range(5)] == NEWEST

            run.end(signal.SIGTERM)
            found = [os.path.join(root, "Concursos.inx") for root, _, files in os.walk(run.home)
                     if "Concursos.inx" in files]
            assert len(found) == 1, found
            with open(found[0], "rb") as stored:
                contests = stored.read()
            assert b"<Header=00006>" in contests and b"<Header=00001>" in contests, contests[:400]
            with open(os.path.join(run.program_folder, "Log.log"), encoding="utf-8", errors="replace") as log:
                assert "HTTP 404" in log.read(), "the failed download is not in the log"
    finally:
        server.shutdown()
    print("e2e_download: passed")


if __name__ == "__main__":
    main()
