#!/usr/bin/python3
"""Checks a group of bets against the last ten contests through the real norvadel program, as a
player would: the bets stored and marked, the history imported, the settings chosen on the control
panel, then "Processar" on the checking screen, a search for the Quadras, the results saved as a
file and, after a restart, read back.

The grid, the saved file and the welcome screen's summary are compared with what this script works
out from the history file, and the saved file with what norvadel-cli check writes for the same
contests and bets.

Run inside a display and a session bus of its own:
    xvfb-run -a dbus-run-session -- /usr/bin/python3 e2e_check.py PATH/TO/norvadel PATH/TO/norvadel-cli

When NORVADEL_SCREENSHOTS names a folder, a picture of the checking screen after the run and the
search is written there (checking.png); the display must then be 1280x900.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from norvadel_atspi import (Program, Run, cell, checked, enabled, find, item_named,  # noqa: E402
                            list_items, screenshot, text_of, wait_for)

USER = "Ana Ribeiro"
PASSWORD = "qu@dra 2047"
REGISTRATION = ("Bolões da Ana", "ana@exemplo", "Mimi")
HISTORY = os.path.realpath(os.path.join(HERE, "..", "data", "megasena-history.tsv"))
HISTORY_CONTESTS = 3047
LAST = 10
GROUP = "Bolão da firma"
# Typed as lines of the text box. Against the last ten contests: a Quadra in 3047, a Quina in
# 3043, a Sena in 3042 and a Quadra in 3046; every bet misses some contest altogether.
BETS = ["04;18;22;26;40;50", "01;10;11;16;37;42", "02;05;10;35;40;53", "01;03;16;23;24;33"]
SUMMARY_LEVELS = ("Quadras", "Quinas", "Senas")  # checked on the settings screen, the others not
OTHER_LEVELS = ("Solitários", "Duques", "Ternos")
LEVELS = {1: "Sol", 2: "Duque", 3: "Terno", 4: "Quadra", 5: "Quina", 6: "Sena"}
RESULT_NAME = "Resultado concurso xxxx"  # the default of "Nome do arquivo"
IMPORT_TIMEOUT = 180
RUN_TIMEOUT = 120


STARTED = time.monotonic()


def step(what):
    """Says in the test's output how far the road has come."""
    print("e2e_check: %s (%.0f s)" % (what, time.monotonic() - STARTED), flush=True)


def contests():
    """The history file's contests, newest first: (number as the grid shows it, drawn numbers)."""
    found = []
    with open(HISTORY, encoding="utf-8") as history:
        for line in history.read().splitlines()[1:]:
            fields = line.split("\t")
            if fields[0] == "FIM":
                break
            found.append(("%05d" % int(fields[0]), fields[1:7]))
    assert len(found) == HISTORY_CONTESTS, len(found)
    return found[::-1]


def hits(drawn, bet):
    """The numbers of drawn (in drawn order) that bet holds."""
    numbers = {int(n) for n in bet.split(";")}
    return [n for n in drawn if int(n) in numbers]


def result_row(contest, bet):
    number, drawn = contest
    hit = hits(drawn, bet)
    return [number, ";".join(drawn), bet, ";".join(hit) or "None", LEVELS.get(len(hit), "None")]


def expected_grid():
    """The results grid's data rows from the top after the run, the empty bottom row left out:
    the newest contest on top; for each, a blank row, the group's heading and its bets in list
    order."""
    rows = []
    for contest in contests()[:LAST]:
        rows.append([""] * 5)
        rows.append([contest[0], "<- Concurso", "Grupo: " + GROUP, "", ""])
        rows.extend(result_row(contest, bet) for bet in BETS)
    return rows


def expected_summary():
    """The welcome screen's summary: the results with a Quadra, a Quina or a Sena, in grid order."""
    return [row for row in expected_grid() if row[4] in ("Quadra", "Quina", "Sena")]


def expected_file():
    """The results file of the grid: every row from the top, the empty bottom row included."""
    lines = ["\t".join(row) for row in expected_grid() + [[""] * 5]]
    return "".join(line + "\r\n" for line in lines).encode("utf-8")


def rows_of(table, count):
    return [[cell(table, r, c) for c in range(5)] for r in range(count)]


def top(node):
    return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)[1]


def main():
    binary, cli = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2])
    grid = expected_grid()
    levels = [row[4] for row in grid]
    # The data as chosen: the search finds Quadras, and each level of the summary occurs.
    assert "Quadra" in levels and "Quina" in levels and "Sena" in levels, levels
    assert "None" in levels, levels
    work = tempfile.mkdtemp(prefix="norvadel-e2e-check-")
    try:
        saved = first_run(binary, cli, work)
        second_run(binary, work, saved)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("e2e_check: passed")


def store_group(ui):
    """The bets typed as lines of the text box, stored as a group, which is marked."""
    screen = ui.open_screen("Cadastrar Apostas", "Cadastro de apostas")
    memo = ui.box(screen, "Apostas (uma por linha, Nros Separados por Ponto e Virgula)")
    memo.queryEditableText().setTextContents("\n".join(BETS))
    wait_for("the bets in the text box", lambda: text_of(memo).splitlines() == BETS)
    groups = ui.store_marked_group(screen, memo, GROUP)
    ui.click(item_named(groups, GROUP))
    bets = wait_for("the list of the group's bets", lambda: find(screen, pyatspi.ROLE_LIST, "Apostas do Grupo"))
    wait_for("the group's bets in order", lambda: [item.name for item in list_items(bets)] == BETS)


def import_history(ui):
    results = ui.open_screen("Lançar concursos", "Lançamento de resultados")
    grid = wait_for("the contests", lambda: find(results, pyatspi.ROLE_TABLE, "Concursos"))
    ui.press(results, "Carregar do arquivo")
    ui.choose_file("Arquivo separado por tabulação", HISTORY)
    load = ui.button(results, "Carregar do arquivo")
    wait_for("the history imported", lambda: grid.queryTable().nRows == HISTORY_CONTESTS + 1 and enabled(load),
             timeout=IMPORT_TIMEOUT)
    ui.message("Arquivo importado: %d concursos novos foram adicionados à lista." % HISTORY_CONTESTS)


def check_box(root, caption, state):
    """Sets the check box caption to state (checked or not) with its action, as a click does."""
    box = wait_for("the check box " + caption, lambda: find(root, pyatspi.ROLE_CHECK_BOX, caption, False))
    if checked(box) != state:
        box.queryAction().doAction(0)
    wait_for("%s %s" % (caption, "checked" if state else "unchecked"), lambda: checked(box) == state)
    return box


def choose_settings(ui):
    """The control panel's specific settings: the last ten contests, and the Quadras, Quinas and
    Senas copied to the summary."""
    # The settings screen has no accessible name: found by its title.
    settings = ui.open_screen("Painel de controle", "Configurações específicas")
    check_box(settings, "Usar Ultimos", True)
    # Its pair, "Usar somente novos concursos", goes off by itself.
    novos = find(settings, pyatspi.ROLE_CHECK_BOX, "Usar somente novos concursos", False)
    wait_for("Usar somente novos concursos unchecked", lambda: not checked(novos))
    last = ui.box(settings, "Concursos", pyatspi.ROLE_SPIN_BUTTON)
    last.queryValue().currentValue = LAST
    wait_for("%d in the box Concursos" % LAST, lambda: last.queryValue().currentValue == LAST)
    for caption in SUMMARY_LEVELS:
        check_box(settings, caption, True)
    for caption in OTHER_LEVELS:
        check_box(settings, caption, False)
    ui.press(settings, "Aceitar")
    ui.message("Salvo")


def open_page(ui, screen, caption):
    """Brings the page caption of the checking screen's page control forward, by a click on its tab."""
    tab = wait_for("the page tab " + caption, lambda: find(screen, pyatspi.ROLE_PAGE_TAB, caption))
    ui.click(tab)
    # A tab bar is named by its current tab.
    wait_for("the page %s in front" % caption, lambda: find(screen, pyatspi.ROLE_PAGE_TAB_LIST, caption))


def search(ui, screen, grid, level, first_top):
    """Searches the grid for level downwards with "Bucar", once per row expected to be found: each
    found row is scrolled to the top of the grid. Then, the rows exhausted, "Não encontrado"."""
    text = ui.box(screen, "Buscar por:")
    text.queryEditableText().setTextContents(level)
    wait_for("%s in the box Buscar por:" % level, lambda: text_of(text) == level)
    down = find(screen, pyatspi.ROLE_CHECK_BOX, "Para baixo")
    assert down is not None and checked(down), "the search does not go downwards"
    found = [r for r, row in enumerate(expected_grid()) if row[4] == level]
    for number, row in enumerate(found):
        ui.press(screen, "Bucar")
        wait_for("the %s of row %d at the top of the grid" % (level, row),
                 lambda: top(grid.queryTable().getAccessibleAt(row, 0)) == first_top)
        assert cell(grid, row, 4) == level, cell(grid, row, 4)
        if number == 0:
            screenshot("checking.png")
    ui.press(screen, "Bucar")
    ui.message("Não encontrado")


def saved_file(home, name):
    found = [os.path.join(root, name) for root, _, files in os.walk(home) if name in files]
    return found[0] if len(found) == 1 else None


def first_run(binary, cli, work):
    with Run(binary, "norvadel-e2e-check-", work) as run:
        ui = Program(run.app)
        ui.title("Obrix System BR - Apresentação")
        ui.log_in(USER, PASSWORD, REGISTRATION)
        step("registered and logged in")
        store_group(ui)
        step("the group stored and marked")
        import_history(ui)
        step("the history imported")
        choose_settings(ui)
        step("the settings accepted")

        # The checking screen, its contest list filled under the settings: the last ten contests,
        # newest first. The screen has no accessible name ("Conferência" is only its window
        # title): found by its title.
        screen = ui.open_screen("Conferir jogos", "Conferência")
        grid = wait_for("the results grid", lambda: find(screen, pyatspi.ROLE_TABLE, "Resultados"))
        assert grid.queryTable().nRows == 1, grid.queryTable().nRows  # the empty bottom row
        combo = wait_for("the contest list", lambda: find(screen, pyatspi.ROLE_COMBO_BOX, "Concursos cadastrados"))
        entries = wait_for("the contest list's entries", lambda: find(combo, pyatspi.ROLE_LIST, showing=False))
        wanted = [number for number, _ in contests()[:LAST]]
        wait_for("the last %d contests in the list" % LAST,
                 lambda: [item.name for item in list_items(entries)] == wanted)
        process = ui.button(screen, "Processar")
        wait_for("Processar enabled", lambda: enabled(process))
        first_top = top(grid.queryTable().getAccessibleAt(0, 0))

        # The run, to its end: the grid holds every row and "Processar" answers again.
        expected = expected_grid()
        step("the checking screen open")
        process.queryAction().doAction(0)
        wait_for("the end of the run", lambda: grid.queryTable().nRows == len(expected) + 1 and enabled(process),
                 timeout=RUN_TIMEOUT)
        step("the run ended")
        shown = rows_of(grid, len(expected) + 1)
        for r, (got, want) in enumerate(zip(shown, expected + [[""] * 5])):
            assert got == want, "row %d of the grid: %r, expected %r" % (r, got, want)
        step("the grid compared")
        assert not find(screen, pyatspi.ROLE_PUSH_BUTTON, "||"), "the pause button still shows"

        search(ui, screen, grid, "Quadra", first_top)
        step("the Quadras found")

        # "Salvar .Result" under the default name, into the user's folder.
        open_page(ui, screen, "Controles")
        assert text_of(ui.box(screen, "Nome do arquivo")) == RESULT_NAME
        ui.press(screen, "Salvar .Result")
        name = RESULT_NAME + ".Result"
        path = wait_for("the file " + name, lambda: saved_file(run.home, name))
        with open(path, "rb") as saved:
            window_bytes = saved.read()
        assert window_bytes == expected_file(), window_bytes

        # The same check on the command line: the same bytes.
        bets = os.path.join(work, GROUP + ".txt")
        with open(bets, "w", encoding="utf-8") as out:
            out.write("\n".join(BETS) + "\n")
        cli_result = os.path.join(work, "cli.Result")
        done = subprocess.run([cli, "check", "--contests", HISTORY, "--last", str(LAST), "--bets", bets,
                               "--out", cli_result], cwd=work, capture_output=True, text=True)
        assert done.returncode == 0, done.stderr
        with open(cli_result, "rb") as written:
            assert written.read() == window_bytes, "norvadel-cli check wrote another file"
        step("the results file saved, as norvadel-cli check writes it")

        # The welcome screen's summary: the Quadras, Quinas and Senas, newest contest on top.
        summary = wait_for("the summary", lambda: find(run.app, pyatspi.ROLE_TABLE, "Resumo dos acertos", False))
        wanted = expected_summary()
        rows = summary.queryTable().nRows
        assert rows > len(wanted), rows
        got = rows_of(summary, rows)
        assert got[:len(wanted)] == wanted, got
        assert all(row == [""] * 5 for row in got[len(wanted):]), got
        step("the summary compared")

        run.end(signal.SIGTERM)
        return path


def second_run(binary, work, saved):
    # Read back in file order, "None" shown empty; the file's last line, the empty bottom row of
    # the grid it was saved from, then the grid's own empty row.
    expected = [["" if text == "None" else text for text in row] for row in expected_grid()]
    expected += [[""] * 5, [""] * 5]

    with Run(binary, "norvadel-e2e-check-", work) as run:
        ui = Program(run.app)
        ui.title("Obrix System BR - Apresentação")
        ui.log_in(USER, PASSWORD)
        step("logged in again")
        screen = ui.open_screen("Conferir jogos", "Conferência")
        grid = wait_for("the results grid", lambda: find(screen, pyatspi.ROLE_TABLE, "Resultados"))
        assert grid.queryTable().nRows == 1, grid.queryTable().nRows

        open_page(ui, screen, "Controles")
        ui.press(screen, "Abrir arquivo salvo anteriormente")
        ui.choose_file("Arquivos de Resultado", saved)
        wait_for("the file read back", lambda: grid.queryTable().nRows == len(expected))
        step("the file read back")
        shown = rows_of(grid, len(expected))
        for r, (got, want) in enumerate(zip(shown, expected)):
            assert got == want, "row %d read back: %r, expected %r" % (r, got, want)
        run.end(signal.SIGTERM)


if __name__ == "__main__":
    main()
