"""What the end-to-end tests share: starting the real norvadel program in temporary folders and
finding its controls through the accessibility bus.

The program reads no arguments: it keeps its files next to itself and the user's data under the
documents folder. So it is copied into a temporary program folder and run there with HOME set to
another temporary folder. Run the tests inside a display and a session bus of their own:
    xvfb-run -a dbus-run-session -- /usr/bin/python3 SCRIPT PATH/TO/norvadel
"""

import os
import shutil
import subprocess
import tempfile
import time

import pyatspi
from gi.repository import GLib

TIMEOUT = 60


def wait_for(what, probe, timeout=TIMEOUT):
    """Polls probe until it returns something true; fails the test after timeout seconds."""
    deadline = time.monotonic() + timeout
    context = GLib.MainContext.default()
    last_error = None
    while time.monotonic() < deadline:
        # The bus's news (a new application, a changed tree) arrive through the main loop.
        while context.pending():
            context.iteration(False)
        try:
            found = probe()
        except Exception as error:  # the tree changes under us while the program works
            found, last_error = None, error
        if found:
            return found
        time.sleep(0.2)
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
    raise AssertionError("timed out waiting for %s (last error: %r; applications on the bus: %s)"
                         % (what, last_error, [(a.name, a.get_process_id()) for a in apps if a is not None]))


def descendants(node, depth=0):
    """node and the nodes below it, but not the cells of a table: they are read through its table
    interface (cell), and a grid of thousands of rows would make every search of the tree slow."""
    if node is None or depth > 40:
        return
    yield node
    if node.getRole() == pyatspi.ROLE_TABLE:
        return
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from descendants(child, depth + 1)


def find(root, role=None, name=None, showing=True, description=None):
    for node in descendants(root):
        try:
            if role is not None and node.getRole() != role:
                continue
            if name is not None and node.name != name:
                continue
            if description is not None and node.description != description:
                continue
            if showing and not node.getState().contains(pyatspi.STATE_SHOWING):
                continue
            return node
        except Exception:
            continue
    return None


class Program:
    """The running program as a user meets it: its main window, forms, boxes, buttons, titles,
    messages and file dialogs, found by role and visible text, and the user logged in."""

    def __init__(self, app):
        self.app = app
        self.user = None
        self.window = wait_for("the main window", lambda: find(app, pyatspi.ROLE_FRAME, "Norvadel"))

    def form(self, caption):
        """A form by its caption; it need not be on screen (the side bar hides itself)."""
        return wait_for("the form " + caption, lambda: find(self.app, pyatspi.ROLE_FILLER, caption, False))

    def tab_selected(self, caption):
        """Whether the side bar's current tab is caption (a tab bar is named by its current tab)."""
        return find(self.app, pyatspi.ROLE_PAGE_TAB_LIST, caption, False) is not None

    def box(self, root, label, role=pyatspi.ROLE_TEXT):
        return wait_for("the box " + label, lambda: find(root, role, label, False))

    def type_into(self, root, label, text, role=pyatspi.ROLE_TEXT):
        box = wait_for("the box " + label, lambda: find(root, role, label, False)
                       or find(root, pyatspi.ROLE_PASSWORD_TEXT, label, False))
        box.queryEditableText().setTextContents(text)
        if box.getRole() != pyatspi.ROLE_PASSWORD_TEXT:  # a password box shows no text
            wait_for("%r in the box %s" % (text, label), lambda: text_of(box) == text)

    def button(self, root, caption, description=None):
        return wait_for("the button " + caption,
                        lambda: find(root, pyatspi.ROLE_PUSH_BUTTON, caption, False, description))

    def press(self, root, caption, description=None):
        self.button(root, caption, description).queryAction().doAction(0)

    def title(self, text):
        return wait_for("the title " + repr(text), lambda: find(self.app, pyatspi.ROLE_LABEL, text, False))

    def click(self, node, left=None):
        """A click of the mouse on node, in its middle or left pixels from its left edge: a link,
        a page's tab and the check box of an item offer no action of their own."""
        x, y, width, height = wait_for("%s laid out on screen" % node.name, lambda: laid_out(node))
        at = x + (width // 2 if left is None else left)
        subprocess.run(["xdotool", "mousemove", str(at), str(y + height // 2), "click", "1"], check=True)

    def hold(self, node):
        """Presses the left mouse button in the middle of node and keeps it down, as a player who
        has not let go yet: release() lets go wherever the mouse then is."""
        x, y, width, height = wait_for("%s laid out on screen" % node.name, lambda: laid_out(node))
        subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2), "mousedown", "1"],
                       check=True)

    def release(self):
        subprocess.run(["xdotool", "mouseup", "1"], check=True)

    def key(self, name):
        """A key (an X key name: Escape, Return) pressed on the keyboard, for whatever has the focus."""
        subprocess.run(["xdotool", "key", name], check=True)

    def mark(self, item):
        """Marks a list item by a click on its check box, at its left edge."""
        _, _, _, height = wait_for("%s laid out on screen" % item.name, lambda: laid_out(item))
        self.click(item, height // 2)

    def store_marked_group(self, screen, memo, name):
        """Stores the lines of the bet groups screen's text box memo as the group name, marks it
        and keeps the mark ("Salvar marcas"); returns the list of groups."""
        self.type_into(screen, "Nome do Grupo", name)
        self.press(screen, "Inserir", "Gravar as apostas como grupo")
        groups = wait_for("the list of groups", lambda: find(screen, pyatspi.ROLE_LIST, "Grupos disponíveis"))
        group = wait_for("the group in the list", lambda: item_named(groups, name))
        wait_for("the text box emptied", lambda: text_of(memo) == "")
        self.mark(group)
        wait_for("the group marked", lambda: checked(item_named(groups, name)))
        self.click(wait_for("the link Salvar marcas", lambda: find(screen, pyatspi.ROLE_LABEL, "Salvar marcas")))
        self.message("Salvo!")
        return groups

    def message(self, text, answer="OK"):
        """Waits for the message box that says text and closes it with its button answer ("OK";
        "Sim" or "Não" for a question)."""
        label = wait_for("the message " + repr(text), lambda: find(self.app, pyatspi.ROLE_LABEL, text))
        box = label
        while box is not None and box.getRole() not in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG):
            box = box.parent
        assert box is not None, "the message %r is not in a message box" % text
        self.press(box, answer)
        wait_for("the message %r closed" % text, lambda: find(self.app, pyatspi.ROLE_LABEL, text) is None)

    def log_in(self, user, password, registration=None):
        """Logs user in on the side bar's login form. registration, for a user who has no account
        yet, is (company, e-mail, answer): "Logar" then brings the registration form forward,
        which is filled in before logging in again."""
        login = self.form("Login")
        self.type_into(login, "Nome de login *", user)
        self.type_into(login, "Senha *", password)
        self.press(login, "Logar")
        if registration is not None:
            self.register_form_fill(password, registration)
            self.type_into(login, "Senha *", password)
            self.press(login, "Logar")
        wait_for("the button Sair", lambda: find(login, pyatspi.ROLE_PUSH_BUTTON, "Sair", False))
        self.user = user
        self.title("Bem Vindo - " + user)

    def register(self, user, password, registration):
        """Registers user through the login form's link "Não sou registrado", without logging in;
        registration is (company, e-mail, answer)."""
        login = self.form("Login")
        link = wait_for("the link Não sou registrado",
                        lambda: find(login, pyatspi.ROLE_LABEL, "Não sou registrado", False))
        self.side_bar_reveal(link)
        self.click(link)
        form = self.form("Registro de Login")
        wait_for("the registration tab in front", lambda: self.tab_selected("Registro de usuário"))
        self.type_into(form, "Nome de login *", user)
        self.register_form_fill(password, registration)

    def register_form_fill(self, password, registration):
        """Fills in the registration form, in front, for the name it holds, and registers."""
        company, email, answer = registration
        form = self.form("Registro de Login")
        wait_for("the registration tab in front", lambda: self.tab_selected("Registro de usuário"))
        self.type_into(form, "Empresa *", company)
        self.type_into(form, "e-Mail *", email)
        self.type_into(form, "Senha *", password)
        self.type_into(form, "Repita a Senha *", password)
        self.type_into(form, "Resposta *", answer)
        self.press(form, "Registrar")
        results = find(form, name="Resultados", showing=False)
        wait_for("the registration's success",
                 lambda: text_of(results) == "Processo de registro concluido com exito.")
        wait_for("the login tab in front", lambda: self.tab_selected("Login"))

    def side_bar_reveal(self, node):
        """Brings the side bar out, as the mouse does coming near the window's left edge, until
        node, on it, shows: the side bar hides by itself when the mouse leaves it."""
        x, y, _, height = self.window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)

        def revealed():
            if node.getState().contains(pyatspi.STATE_SHOWING) and laid_out(node):
                return True
            subprocess.run(["xdotool", "mousemove", str(x + 300), str(y + height // 2)], check=True)
            subprocess.run(["xdotool", "mousemove", str(x + 10), str(y + height // 2)], check=True)
            return False

        wait_for("the side bar out, %s on it" % node.name, revealed)

    def log_out(self):
        """"Sair" on the side bar's login form."""
        login = self.form("Login")
        self.press(login, "Sair")
        wait_for("the button Logar", lambda: find(login, pyatspi.ROLE_PUSH_BUTTON, "Logar", False))
        self.user = None
        self.title("Obrix System BR - Apresentação")

    def open_screen(self, button, caption):
        """Presses button of the welcome screen, which may be behind another screen; returns the
        screen it opens, in front."""
        self.title("Bem Vindo - " + self.user)
        self.press(self.app, button)
        return wait_for("the screen " + caption, lambda: find(self.app, pyatspi.ROLE_FILLER, caption))

    def choose_file(self, title, path, accept=("Abrir", "Open")):
        """Chooses path in the file dialog titled title, as a user types it into its name box, and
        accepts it with the button accept (a save dialog's is ("Salvar", "Save"))."""
        dialog = wait_for("the file dialog " + title, lambda: find(self.app, pyatspi.ROLE_DIALOG, title))
        name = wait_for("the file dialog's name box",
                        lambda: find(dialog, pyatspi.ROLE_TEXT, "Nome do arquivo:")
                        or find(dialog, pyatspi.ROLE_TEXT, "File name:"))
        name.queryEditableText().setTextContents(path)
        wait_for("the file name typed", lambda: text_of(name) == path)
        button = wait_for("the file dialog's button " + accept[0],
                          lambda: find(dialog, pyatspi.ROLE_PUSH_BUTTON, accept[0])
                          or find(dialog, pyatspi.ROLE_PUSH_BUTTON, accept[1]))
        button.queryAction().doAction(0)
        wait_for("the file dialog closed", lambda: find(self.app, pyatspi.ROLE_DIALOG, title) is None)


def laid_out(node):
    """The extents of node once it has them, inside those of its parent (a list lays its items out
    after it shows them)."""
    x, y, width, height = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    px, py, pwidth, pheight = node.parent.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    inside = (width > 0 and height > 0 and px <= x and py <= y
              and x + width <= px + pwidth and y + height <= py + pheight)
    return (x, y, width, height) if inside else None


def list_items(node):
    items = []
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None and child.getRole() == pyatspi.ROLE_LIST_ITEM:
            items.append(child)
    return items


def item_named(node, name):
    return next((item for item in list_items(node) if item.name == name), None)


def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def enabled(node):
    return node.getState().contains(pyatspi.STATE_ENABLED)


def cell(table, row, column):
    return table.queryTable().getAccessibleAt(row, column).name


def screenshot(name):
    """A picture of the whole display, written as name into the folder NORVADEL_SCREENSHOTS
    names; nothing when it names none."""
    folder = os.environ.get("NORVADEL_SCREENSHOTS")
    if folder:
        subprocess.run(["import", "-window", "root", os.path.join(folder, name)], check=True)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


class Run:
    """One run of the program in temporary folders; use it as a context manager.

    work, when given, is the folder of an earlier run (its work): the program starts again on the
    program folder and home it left, as a user starts it again on the same computer. That folder
    then belongs to the caller, who removes it."""

    def __init__(self, binary, prefix, work=None):
        self.owns_work = work is None
        self.work = tempfile.mkdtemp(prefix=prefix) if work is None else work
        self.program_folder = os.path.join(self.work, "programa")
        self.home = os.path.join(self.work, "home")
        self.output_path = os.path.join(self.work, "saida.txt")
        os.makedirs(self.program_folder, exist_ok=True)
        os.makedirs(self.home, exist_ok=True)
        self.program = os.path.join(self.program_folder, "norvadel")
        if not os.path.exists(self.program):
            shutil.copy2(os.path.realpath(binary), self.program)
        self.env = dict(os.environ)
        self.env.update({"HOME": self.home, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1",
                         "XDG_CONFIG_HOME": os.path.join(self.home, ".config"), "LANG": "pt_BR.UTF-8"})
        self.env.pop("QT_QPA_PLATFORM", None)
        self.process = None
        self.app = None

    def __enter__(self):
        # The accessibility bus and its registry start on first use: have them up before the
        # program looks for them, or it may find no bus to register on.
        wait_for("the accessibility registry", lambda: pyatspi.Registry.getDesktop(0) is not None)
        # Should the program still miss the bus, a second start finds it up. The first one, killed,
        # leaves its run marker set: the marker is put back as it was, so that the second start
        # does not show a crash report the test never caused.
        marker_path = os.path.join(self.program_folder, "Crash.ini")
        marker = None
        if os.path.exists(marker_path):
            with open(marker_path, "rb") as marker_file:
                marker = marker_file.read()
        for attempt in range(2):
            if attempt == 1:
                if marker is None:
                    if os.path.exists(marker_path):
                        os.remove(marker_path)
                else:
                    with open(marker_path, "wb") as marker_file:
                        marker_file.write(marker)
            with open(self.output_path, "ab") as output:
                self.process = subprocess.Popen([self.program], cwd=self.work, env=self.env, stdout=output,
                                                stderr=subprocess.STDOUT)
            try:
                self.app = wait_for("the program on the accessibility bus",
                                    lambda: application(self.process.pid), timeout=30)
                return self
            except AssertionError:
                self.process.kill()
                self.process.wait()
                if attempt == 1:
                    raise
        return self

    def end(self, sig):
        """Asks the program to end with sig, as a desktop does at logout; checks it ends in order."""
        self.process.send_signal(sig)
        self.process.wait(timeout=TIMEOUT)
        assert self.process.returncode == 0, "exit status %s\n%s" % (self.process.returncode, self.output())

    def output(self):
        with open(self.output_path, encoding="utf-8", errors="replace") as output:
            return output.read()

    def __exit__(self, *exc):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.owns_work:
            shutil.rmtree(self.work, ignore_errors=True)
        return False
