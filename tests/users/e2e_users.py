#!/usr/bin/python3
"""Registers two users, each logging in and out, through the real norvadel program, as a user would.

Run inside a display and a session bus of its own:
    xvfb-run -a dbus-run-session -- /usr/bin/python3 e2e_users.py PATH/TO/norvadel
"""

import os
import signal
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from norvadel_atspi import Program, Run, find, text_of, wait_for  # noqa: E402

USER = "Maria Souza"
PASSWORD = "s3nh@ forte"
# Two users who register one after the other in the same run.
USERS = [(USER, PASSWORD, "Loja da Maria"), ("Pedro", "outra senha", "Banca do Pedro")]


def main():
    with Run(sys.argv[1], "norvadel-e2e-users-") as run:
        home = run.home
        ui = Program(run.app)
        ui.title("Obrix System BR - Apresentação")

        login = ui.form("Login")
        for user, password, company in USERS:
            # A name that is not registered yet: "Logar" brings the registration tab forward, which
            # starts afresh with that name, also for the second user of the run.
            ui.type_into(login, "Nome de login *", user)
            ui.type_into(login, "Senha *", password)
            ui.press(login, "Logar")
            registration = ui.form("Registro de Login")
            wait_for("the registration tab in front", lambda: ui.tab_selected("Registro de usuário"))
            name = find(registration, pyatspi.ROLE_TEXT, "Nome de login *", False)
            wait_for("the name %r in the registration" % user, lambda: text_of(name) == user)
            assert name.getState().contains(pyatspi.STATE_ENABLED)
            results = find(registration, name="Resultados", showing=False)
            assert text_of(results) == "", text_of(results)
            ui.type_into(registration, "Empresa *", company)
            ui.type_into(registration, "e-Mail *", "contato@exemplo")
            ui.type_into(registration, "Senha *", password)
            ui.type_into(registration, "Repita a Senha *", password)
            ui.type_into(registration, "Resposta *", "Tubarão")
            ui.press(registration, "Registrar")
            wait_for("the registration's success",
                     lambda: text_of(results) == "Processo de registro concluido com exito.")
            wait_for("the login tab in front", lambda: ui.tab_selected("Login"))

            # Log in.
            ui.type_into(login, "Senha *", password)
            ui.press(login, "Logar")
            wait_for("the button Sair", lambda: find(login, pyatspi.ROLE_PUSH_BUTTON, "Sair", False))
            ui.title("Bem Vindo - " + user)

            # Log out.
            ui.press(login, "Sair")
            wait_for("the button Logar", lambda: find(login, pyatspi.ROLE_PUSH_BUTTON, "Logar", False))
            ui.title("Obrix System BR - Apresentação")

        run.end(signal.SIGTERM)

        # What stays: the accounts, with their passwords enciphered, and the users' folders.
        accounts = [os.path.join(root, "Logins.inx") for root, _, files in os.walk(home) if "Logins.inx" in files]
        assert len(accounts) == 1, accounts
        with open(accounts[0], encoding="cp1252") as stored:
            text = stored.read()
        for user, password, _ in USERS:
            assert "<Header=%s>" % user in text, text
            assert password not in text, text
            assert os.path.isdir(os.path.join(os.path.dirname(accounts[0]), user))
        assert "Tubarão" not in text, text
        print("e2e_users: passed")


if __name__ == "__main__":
    main()
