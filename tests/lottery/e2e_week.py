#!/usr/bin/python3
"""A player's week through the real norvadel program, driven through the accessibility bus:

1. He registers and logs in, types a bet of six numbers and one of twenty into the number boxes,
   stores them as a group and marks it.
2. On the control panel, "Um botão faz tudo" is set to check the marked groups against the newest
   contests; the results are downloaded from a server on loopback (results_server.py) that serves
   the operator's sheet with dates and prizes.
3. "Um botão faz tudo": the contests arrive with their dates, the checking screen shows each hit
   with its prize and what the group spent and won, the desktop alert names the best result. The
   prizes and the sums are compared with what norvadel-cli prizes prints for the same bets and
   contests.
4. The statistics screen: sixty numbers, the bet laid over, the table exported as norvadel-cli
   stats prints it.
5. The program closes with "Fazer backup ao sair" on and leaves an archive in the data folder's
   Backup folder. Started again, a bet is removed, then the backup restored: the group is back on
   screen and on disk as it was.
6. With the server down, "Um botão faz tudo" says the download failed and checks what is there.

Run inside a display and a session bus of its own:
    xvfb-run -a dbus-run-session -- /usr/bin/python3 e2e_week.py PATH/TO/norvadel PATH/TO/norvadel-cli

When NORVADEL_SCREENSHOTS names a folder, pictures of the checking screen with its prizes, the
statistics screen and the restore dialog are written there (e2e-*.png); the display must then be
1280x900.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import zipfile

import pyatspi

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, HERE)
from norvadel_atspi import (Program, Run, cell, checked, descendants, find,  # noqa: E402
                            item_named, list_items, screenshot, text_of, wait_for)
import results_server  # noqa: E402

USER = "Caio Mendes"
PASSWORD = "semana d@ sorte"
REGISTRATION = ("Bolão do Caio", "caio@exemplo", "Pipoca")
FIXTURES = os.path.realpath(os.path.join(HERE, "..", "data", "xlsx"))
SHEET = "prizes.xlsx"  # the newest ten contests, 3038 to 3047, with dates and prizes
SHEET_PATH = os.path.join(FIXTURES, SHEET)
NEWEST = ("03047", "20/08/2026")
LAST = 5
GROUP = "Bolão"
# Against the last five contests: a Quadra in 3047 for the six numbers, a Quina in 3043 for the
# twenty (fifteen Quinas and 525 Quadras), the best result of the week.
BET_SIX = ["04", "18", "22", "26", "40", "50"]
BET_TWENTY = ["01", "06", "07", "08", "09", "10", "11", "12", "13", "16",
              "19", "20", "25", "27", "28", "37", "42", "44", "47", "60"]
BETS = [";".join(BET_SIX), ";".join(BET_TWENTY)]
RESULT_TITLES = ["Concurso", "Resultado", "Aposta", "Acertos", "Sorte", "Prêmio"]
SUMMARY_TITLES = ["Grupo", "Apostas", "Concursos", "Gasto", "Ganho", "Saldo", "Desconhecidos"]
LEVELS = {4: "Quadra", 5: "Quina", 6: "Sena"}
LEAD = "Um botão faz tudo: "

STARTED = time.monotonic()


def step(what):
    """Says in the test's output how far the road has come."""
    print("e2e_week: %s (%.0f s)" % (what, time.monotonic() - STARTED), flush=True)


def money(plain):
    """norvadel-cli's "1162830.00" as the screens show it: "R$ 1.162.830,00"; "-R$ ..." below 0."""
    negative = plain.startswith("-")
    whole, cents = plain.lstrip("-").split(".")
    groups = []
    while len(whole) > 3:
        whole, groups = whole[:-3], [whole[-3:]] + groups
    return ("-R$ " if negative else "R$ ") + ".".join([whole] + groups) + "," + cents


def cli_lines(cli, work, *args):
    done = subprocess.run([cli] + list(args), cwd=work, capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    return done.stdout.splitlines()


def cli_prizes(cli, work):
    """What norvadel-cli prizes says of the group over the last contests: the prize of each hit
    that pays, {(contest, bet, level): prize shown}, and the summary rows as the screen shows them."""
    bets = os.path.join(work, GROUP + ".txt")
    with open(bets, "w", encoding="utf-8") as out:
        out.write("\n".join(BETS) + "\n")
    common = ["prizes", "--contests", SHEET_PATH, "--bets", bets, "--last", str(LAST)]
    hits = {}
    for line in cli_lines(cli, work, *common)[1:]:
        group, contest, bet, count, _, _, _, prize = line.split(",")
        assert group == GROUP, line
        hits[("%05d" % int(contest), bet, LEVELS[int(count)])] = money(prize) if prize else ""
    summary = []
    for line in cli_lines(cli, work, *(common + ["--summary"]))[1:]:
        group, bets_count, contests, spent, won, balance = line.split(",")
        summary.append([group, bets_count, contests, money(spent), money(won), money(balance), "0"])
    return hits, summary


def titles(table):
    table = table.queryTable()
    return [table.getColumnHeader(c).name for c in range(table.nColumns)]


def rows_of(table, count=None):
    shape = table.queryTable()
    count = shape.nRows if count is None else count
    return [[cell(table, r, c) for c in range(shape.nColumns)] for r in range(count)]


def labelled(root, role, prefix):
    """The first node of role under root whose name starts with prefix."""
    for node in descendants(root):
        try:
            if node.getRole() == role and node.name.startswith(prefix):
                return node
        except Exception:
            continue
    return None


def news(ui):
    return text_of(find(ui.app, pyatspi.ROLE_TEXT, "Notícias", False))


def settings_file(run, url):
    with open(os.path.join(run.program_folder, "Resultados.ini"), "w", encoding="utf-8", newline="") as ini:
        ini.write("[Download]\r\nURL=%s\r\nTempoLimite=20\r\n" % url)


def user_file(run, name):
    """The one file name under the run's home (the data folder and the user's folder are in it)."""
    found = [os.path.join(root, name) for root, dirs, files in os.walk(run.home) if name in files]
    assert len(found) == 1, found
    return found[0]


def backups(run):
    """The archives of the data folder's Backup folder, oldest first."""
    found = []
    for root, _, files in os.walk(run.home):
        if os.path.basename(root) == "Backup":
            found.extend(os.path.join(root, name) for name in files if name.endswith(".zip"))
    return sorted(found)


def extents(node):
    """The extents of node once it is laid out, its left end inside its parent."""
    x, y, width, height = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    px, py, pwidth, pheight = node.parent.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    inside = width > 0 and height > 0 and px <= x < px + pwidth and py <= y and y + height <= py + pheight
    return (x, y, width, height) if inside else None


def read(path):
    with open(path, "rb") as data:
        return data.read()


def check_box(root, caption, state):
    box = wait_for("the check box " + caption, lambda: find(root, pyatspi.ROLE_CHECK_BOX, caption, False))
    if checked(box) != state:
        box.queryAction().doAction(0)
    wait_for("%s %s" % (caption, "checked" if state else "unchecked"), lambda: checked(box) == state)


def bet_type(ui, screen, memo, numbers, lines_before):
    """Types numbers into the boxes "Número 1", "Número 2"... and inserts the bet into the text box."""
    for index, number in enumerate(numbers, 1):
        ui.type_into(screen, "Número %d" % index, number)
    ui.press(screen, "Inserir", "Inserir a aposta digitada")
    wanted = lines_before + [";".join(numbers)]
    wait_for("the bet in the text box", lambda: text_of(memo).splitlines() == wanted)
    return wanted


def group_bets(ui, screen):
    groups = wait_for("the list of groups", lambda: find(screen, pyatspi.ROLE_LIST, "Grupos disponíveis"))
    ui.click(wait_for("the group in the list", lambda: item_named(groups, GROUP)))
    return wait_for("the list of the group's bets", lambda: find(screen, pyatspi.ROLE_LIST, "Apostas do Grupo"))


def store_group(ui):
    screen = ui.open_screen("Cadastrar Apostas", "Cadastro de apostas")
    memo = ui.box(screen, "Apostas (uma por linha, Nros Separados por Ponto e Virgula)")
    lines = bet_type(ui, screen, memo, BET_SIX, [])
    lines = bet_type(ui, screen, memo, BET_TWENTY, lines)
    assert lines == BETS, lines
    ui.store_marked_group(screen, memo, GROUP)
    bets = group_bets(ui, screen)
    wait_for("the group's bets in order", lambda: [item.name for item in list_items(bets)] == BETS)


def choose_settings(ui):
    settings = ui.open_screen("Painel de controle", "Configurações específicas")
    check_box(settings, "Usar grupos de apostas marcados", True)
    check_box(settings, "Sempre escolher manualmente", False)
    check_box(settings, "Usar Ultimos", True)
    last = ui.box(settings, "Concursos", pyatspi.ROLE_SPIN_BUTTON)
    last.queryValue().currentValue = LAST
    wait_for("%d in the box Concursos" % LAST, lambda: last.queryValue().currentValue == LAST)
    check_box(settings, "Fazer backup ao sair (Recomendado)", True)
    ui.press(settings, "Aceitar")
    ui.message("Salvo")


def one_button(ui, before):
    """Presses "Um botão faz tudo" on the welcome screen and waits for the news of its end; returns
    the news lines it added, newest first."""
    ui.title("Bem Vindo - " + ui.user)
    ui.press(ui.app, "Um botão faz tudo")

    def ended():
        lines = news(ui).splitlines()
        added = lines[:len(lines) - before]
        return added if any(line.startswith(LEAD + "conferência concluída. ") for line in added) else None

    return wait_for("the end of Um botão faz tudo", ended)


def prize_rows(grid):
    """The results grid's rows that reach a prize level: {(contest, bet, level): prize shown}."""
    found = {}
    for row in rows_of(grid):
        if row[4] in LEVELS.values():
            found[(row[0], row[2], row[4])] = row[5]
    return found


def alert_text(hits):
    """The alert's text for the best of the CLI's hits: the most hits, then the larger prize."""
    order = {level: count for count, level in LEVELS.items()}
    best = max(hits, key=lambda key: (order[key[2]], int(hits[key][3:].replace(".", "").replace(",", "") or "0")))
    contest, _, level = best
    return "Melhor resultado: %s no concurso %d. Prêmio: %s" % (level, int(contest), hits[best])


def first_run(binary, cli, work, server_url):
    hits, summary_wanted = cli_prizes(cli, work)
    assert any(level == "Quina" for _, _, level in hits) and any(level == "Quadra" for _, _, level in hits), hits
    with Run(binary, "norvadel-e2e-week-", work) as run:
        ui = Program(run.app)
        ui.title("Obrix System BR - Apresentação")
        ui.log_in(USER, PASSWORD, REGISTRATION)
        step("registered and logged in")
        store_group(ui)
        step("the group typed, stored and marked")
        choose_settings(ui)
        settings_file(run, server_url)
        step("the settings accepted")

        added = one_button(ui, len(news(ui).splitlines()))
        step("Um botão faz tudo ended")
        assert "Resultados baixados: 10 concursos novos foram adicionados à lista." in added, added
        best = alert_text(hits)
        assert added[0] == LEAD + "conferência concluída. " + best, added
        wait_for("the alert " + repr(best), lambda: find(ui.app, pyatspi.ROLE_LABEL, best, False))

        # The contests downloaded, the newest on top with its date.
        contests = wait_for("the contests", lambda: find(ui.app, pyatspi.ROLE_TABLE, "Concursos", False))
        assert contests.queryTable().nRows == 11, contests.queryTable().nRows
        date = titles(contests).index("Data do sorteio")
        assert (cell(contests, 0, 0), cell(contests, 0, date)) == NEWEST, rows_of(contests, 1)

        # The checking screen, in front: each hit with its prize, then the group's sums.
        screen = wait_for("the checking screen", lambda: find(ui.app, pyatspi.ROLE_FILLER, "Conferência"))
        grid = find(screen, pyatspi.ROLE_TABLE, "Resultados", False)
        assert titles(grid) == RESULT_TITLES, titles(grid)
        # For each contest a blank row, the group's heading and its bets; then the empty bottom row.
        assert grid.queryTable().nRows == LAST * (2 + len(BETS)) + 1, grid.queryTable().nRows
        assert prize_rows(grid) == hits, (prize_rows(grid), hits)
        summary = find(screen, pyatspi.ROLE_TABLE, "Gastos e prêmios", False)
        assert titles(summary) == SUMMARY_TITLES, titles(summary)
        assert rows_of(summary) == summary_wanted, (rows_of(summary), summary_wanted)
        screenshot("e2e-checking-prizes.png")
        step("the prizes and the sums compared with norvadel-cli prizes")

        statistics(ui, cli, work)
        step("the statistics exported as norvadel-cli stats prints them")

        run.end(signal.SIGTERM)
        archives = backups(run)
        assert len(archives) == 1, archives
        assert os.path.basename(archives[0]).startswith("Norvadel-%s-" % USER), archives
        kept = {name: read(user_file(run, name)) for name in ("Apostas.inx", "Concursos.inx")}
        with zipfile.ZipFile(archives[0]) as archive:
            for name, data in kept.items():
                assert archive.read(name) == data, "%s of the backup is not the file on disk" % name
        step("the backup made at the close")
        return kept, best


def statistics(ui, cli, work):
    screen = ui.open_screen("Estatísticas", "Estatísticas")
    table = wait_for("the table of numbers", lambda: find(screen, pyatspi.ROLE_TABLE, "Números"))
    wait_for("sixty numbers", lambda: table.queryTable().nRows == 60)
    csv = cli_lines(cli, work, "stats", "--contests", SHEET_PATH)
    times = {int(line.split(",")[0]): int(line.split(",")[1]) for line in csv[1:]}
    ui.type_into(screen, "Sua aposta", BETS[0])
    each = "; ".join("%s: %s" % (number, "1 vez" if times[int(number)] == 1 else "%d vezes" % times[int(number)])
                     for number in BET_SIX)
    wanted = ("Em 10 concursos, a aposta chegaria à Quadra em 1 concurso, à Quina em 0 concursos e à Sena em "
              "0 concursos. Vezes: %s." % each)
    wait_for("the bet laid over", lambda: find(screen, pyatspi.ROLE_LABEL, wanted))
    screenshot("e2e-statistics.png")

    path = os.path.join(work, "estatísticas.csv")
    ui.press(screen, "Exportar CSV...")
    ui.choose_file("Exportar estatísticas", path, ("Salvar", "Save"))
    ui.message("Estatísticas gravadas em " + path)
    assert read(path).decode("utf-8").splitlines() == csv, read(path)


def second_run(binary, work, kept, best, server):
    with Run(binary, "norvadel-e2e-week-", work) as run:
        ui = Program(run.app)
        ui.title("Obrix System BR - Apresentação")
        ui.log_in(USER, PASSWORD)
        step("logged in again")

        # The twenty numbers removed from the group, on screen and on disk.
        screen = ui.open_screen("Cadastrar Apostas", "Cadastro de apostas")
        bets = group_bets(ui, screen)
        wait_for("the group's bets", lambda: [item.name for item in list_items(bets)] == BETS)
        # The list is narrower than a bet of twenty numbers: its item reaches past the list's right
        # edge, so its check box is clicked where it is, at the item's left end.
        item = item_named(bets, BETS[1])
        x, y, _, height = wait_for("the bet laid out", lambda: extents(item))
        subprocess.run(["xdotool", "mousemove", str(x + height // 2), str(y + height // 2), "click", "1"],
                       check=True)
        wait_for("the bet marked", lambda: checked(item_named(bets, BETS[1])))
        ui.click(find(screen, pyatspi.ROLE_LABEL, "Remover", description="Remover apostas marcadas"))
        ui.message("Deseja mesmo remover os itens selecionados?", "Sim")
        wait_for("the bet removed", lambda: [item.name for item in list_items(bets)] == BETS[:1])
        apostas = user_file(run, "Apostas.inx")
        assert read(apostas) != kept["Apostas.inx"], "the removal is not on disk"
        step("a bet removed")

        # "Restaurar agora": the backup of the close, restored.
        settings = ui.open_screen("Painel de controle", "Configurações específicas")
        ui.press(settings, "Restaurar agora")
        dialog = wait_for("the restore dialog", lambda: find(ui.app, None, "Restaurar backup"))
        listed = wait_for("the list of backups", lambda: find(dialog, pyatspi.ROLE_LIST, "Backups guardados"))
        items = wait_for("the backup listed", lambda: list_items(listed))
        assert len(items) == 1, [item.name for item in items]
        made = items[0].name.split(" - ")[0]
        assert "Apostas.inx" in items[0].name and "Concursos.inx" in items[0].name, items[0].name
        screenshot("e2e-restore.png")
        ui.press(dialog, "Restaurar")
        question = wait_for("the question", lambda: labelled(ui.app, pyatspi.ROLE_LABEL, "Restaurar o backup de "))
        assert question.name.startswith("Restaurar o backup de %s?\n" % made), question.name
        ui.message(question.name, "Sim")
        done = wait_for("the restore's message",
                        lambda: labelled(ui.app, pyatspi.ROLE_LABEL, "O backup de %s foi restaurado.\n" % made))
        lines = done.name.split("\n")
        assert lines[1:3] == ["Suas apostas voltaram a ser as do backup.",
                              "Todos os concursos do backup já estavam na lista."], lines
        ui.message(done.name)
        wait_for("the restore dialog closed", lambda: find(ui.app, None, "Restaurar backup") is None)
        assert read(apostas) == kept["Apostas.inx"], "Apostas.inx is not the backup's"
        assert read(user_file(run, "Concursos.inx")) == kept["Concursos.inx"], "Concursos.inx changed"
        assert len(backups(run)) == 2, backups(run)  # the files as they were before the restore, kept

        screen = ui.open_screen("Cadastrar Apostas", "Cadastro de apostas")
        bets = group_bets(ui, screen)
        wait_for("the group as it was", lambda: [item.name for item in list_items(bets)] == BETS)
        step("the backup restored")

        # The server down: the download fails, the contests held are checked.
        server.shutdown()
        server.server_close()
        added = one_button(ui, len(news(ui).splitlines()))
        failed = [line for line in added if line.startswith("Não foi possível baixar os resultados de ")]
        assert len(failed) == 1 and failed[0].endswith(" Conferindo os concursos já cadastrados."), added
        assert added[0] == LEAD + "conferência concluída. " + best, added
        screen = wait_for("the checking screen", lambda: find(ui.app, pyatspi.ROLE_FILLER, "Conferência"))
        grid = find(screen, pyatspi.ROLE_TABLE, "Resultados", False)
        assert grid.queryTable().nRows == LAST * (2 + len(BETS)) + 1, grid.queryTable().nRows
        step("the check ran on the contests held, the server down; the news: " + failed[0])
        run.end(signal.SIGTERM)


def main():
    binary, cli = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2])
    server = results_server.serve(FIXTURES)
    url = "http://127.0.0.1:%d/xlsx/%s" % (server.server_address[1], SHEET)
    work = tempfile.mkdtemp(prefix="norvadel-e2e-week-")
    try:
        kept, best = first_run(binary, cli, work, url)
        second_run(binary, work, kept, best, server)
    finally:
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)
    print("e2e_week: passed")


if __name__ == "__main__":
    main()
