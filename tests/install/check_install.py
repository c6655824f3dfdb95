#!/usr/bin/python3
"""The installed program, as a package would put it on a computer.

    check_install.py package BUILD VERSION   install into a temporary root with DESTDIR; check the
                                             layout, the desktop entry and the AppStream metadata,
                                             the installed norvadel-cli and its manual page, and
                                             build the Debian package
    check_install.py desktop BUILD           start the installed norvadel as an ordinary user (the
                                             install tree read-only to it) on a virtual display;
                                             it shows its main window, closes in order, and keeps
                                             its files in the user's configuration folder
    check_install.py drive NORVADEL          (run by "desktop" as that user, inside the display
                                             and a session bus of its own)
"""

import glob
import os
import pwd
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
COMMANDS = ["check", "import", "inx", "crypt"]


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, timeout=300, **kwargs)


def install(build, work):
    """Installs the build under work/raiz with the prefix /usr; returns that prefix's folder."""
    root = os.path.join(work, "raiz")
    result = run(["cmake", "--install", build, "--prefix", "/usr"], env=dict(os.environ, DESTDIR=root))
    assert result.returncode == 0, result.stdout + result.stderr
    return os.path.join(root, "usr")


def files_under(folder):
    return sorted(os.path.relpath(os.path.join(path, name), folder)
                  for path, _, names in os.walk(folder) for name in names)


def installed_layout(prefix):
    """The desktop entry, icon, metadata, manual page and help of an install; returns the entry's id."""
    entries = glob.glob(os.path.join(prefix, "share/applications/*.desktop"))
    assert len(entries) == 1, entries
    entry = os.path.basename(entries[0])
    app_id = entry[:-len(".desktop")]
    assert re.fullmatch(r"[a-z][a-z0-9]*(\.[A-Za-z0-9_]+){2,}", app_id), app_id
    with open(entries[0], encoding="utf-8") as f:
        keys = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
    for key in ("Name[pt_BR]", "Comment[pt_BR]", "Categories"):
        assert keys.get(key), (key, keys)
    assert keys["Exec"].split()[0] == "norvadel", keys["Exec"]
    assert os.path.isfile(os.path.join(prefix, "share/icons/hicolor/scalable/apps", keys["Icon"] + ".svg")), keys

    metainfo = os.path.join(prefix, "share/metainfo", app_id + ".metainfo.xml")
    component = ElementTree.parse(metainfo).getroot()
    assert component.findtext("id") == app_id
    assert component.findtext("launchable") == entry
    shots = [image.text for image in component.iter("image")]
    readme = open(os.path.join(SOURCE, "README.md"), encoding="utf-8").read()
    for picture in re.findall(r"\]\((docs/[^)]+\.png)\)", readme):
        assert any(shot.endswith("/" + picture) for shot in shots), (picture, shots)

    for checker in (["desktop-file-validate", entries[0]], ["appstreamcli", "validate", "--no-net", metainfo]):
        result = run(checker)
        assert result.returncode == 0, result.stdout + result.stderr

    # The help, with the screenshots it shows.
    help_folder = os.path.join(prefix, "share/norvadel/ajuda")
    assert os.path.isfile(os.path.join(help_folder, "index.html"))
    for picture in glob.glob(os.path.join(SOURCE, "docs/*.png")):
        assert os.path.isfile(os.path.join(help_folder, os.path.basename(picture))), picture
    assert os.path.isfile(os.path.join(prefix, "share/man/man1/norvadel-cli.1.gz"))
    return app_id


def flat(text):
    """Text with the typography of a formatted manual page undone and its spaces collapsed."""
    text = re.sub(".\b", "", text)
    for fancy, plain in (("\u2010", "-"), ("\u2212", "-"), ("\u2019", "'"), ("\u201c", '"'), ("\u201d", '"')):
        text = text.replace(fancy, plain)
    return " ".join(text.split())


def command_line(prefix, version):
    cli = os.path.join(prefix, "bin/norvadel-cli")
    result = run([cli, "--version"])
    assert (result.returncode, result.stdout, result.stderr) == (0, "norvadel-cli %s\n" % version, ""), result

    manual = run(["man", "-l", os.path.join(prefix, "share/man/man1/norvadel-cli.1.gz")],
                 env=dict(os.environ, MANWIDTH="100", LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING="0"))
    assert manual.returncode == 0, manual.stderr
    page = flat(manual.stdout)
    assert "Norvadel %s" % version in page, page[:200]

    # The tool's help and each command's: the manual page says what they say, word for word.
    for command in [None] + COMMANDS:
        result = run([cli, command, "--help"] if command else [cli, "--help"])
        assert result.returncode == 0 and result.stderr == "", result
        lines = result.stdout.splitlines()
        assert lines[0].startswith("Uso: norvadel-cli %s " % (command or "COMANDO")), lines
        for line in lines:
            said = flat(line.replace("Uso: ", "", 1))
            if said and said != "Opções:":
                assert said in page, "the manual page lacks %r (from %s --help)" % (said, command or "the tool's")

    # An option the tool or a command does not know: one line, exit status 2, nothing on stdout.
    result = run([cli, "--nada"])
    assert (result.returncode, result.stdout) == (2, "") and result.stderr.count("\n") == 1, result
    for command in COMMANDS:
        result = run([cli, command, "--nada", "x"])
        assert result.returncode == 2 and result.stdout == "", result
        assert re.fullmatch(r"norvadel-cli: argumento desconhecido: --nada \(uso: .*\)\n", result.stderr), result


def debian_package(build, version, work, app_id):
    folder = os.path.join(work, "pacote")
    result = run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", folder])
    assert result.returncode == 0, result.stdout + result.stderr
    arch = run(["dpkg", "--print-architecture"]).stdout.strip()
    deb = os.path.join(folder, "norvadel_%s_%s.deb" % (version, arch))
    assert os.path.isfile(deb), os.listdir(folder)

    info = run(["dpkg-deb", "--info", deb]).stdout
    fields = dict(re.findall(r"^ (\S+): (.*)$", info, re.M))
    assert (fields.get("Package"), fields.get("Version")) == ("norvadel", version), info
    # Found by dpkg-shlibdeps in the binaries, with the versions their symbols need; and the SVG
    # plugins, which no binary links.
    depends = fields.get("Depends", "")
    for library in ("libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6"):
        assert re.search(r"(^|, )%s \(>= [^)]+\)" % re.escape(library), depends), (library, depends)
    assert re.search(r"(^|, )libqt6svg6(,|$)", depends), depends

    contents = run(["dpkg-deb", "--contents", deb]).stdout
    for path in ("usr/bin/norvadel", "usr/bin/norvadel-cli", "usr/share/applications/%s.desktop" % app_id,
                 "usr/share/icons/hicolor/scalable/apps/%s.svg" % app_id,
                 "usr/share/metainfo/%s.metainfo.xml" % app_id, "usr/share/man/man1/norvadel-cli.1.gz",
                 "usr/share/norvadel/ajuda/index.html"):
        assert re.search(r" \./%s$" % re.escape(path), contents, re.M), (path, contents)


def package(build, version):
    work = tempfile.mkdtemp(prefix="norvadel-pacote-")
    try:
        prefix = install(build, work)
        app_id = installed_layout(prefix)
        command_line(prefix, version)
        debian_package(build, version, work, app_id)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("check_install package: passed")


def desktop(build):
    user = pwd.getpwnam("nobody")
    work = tempfile.mkdtemp(prefix="norvadel-instalado-")
    try:
        os.chmod(work, 0o755)  # the user passes through; everything installed stays root's
        prefix = install(build, work)
        home = os.path.join(work, "casa")
        runtime = os.path.join(work, "run")
        for folder in (home, runtime):
            os.mkdir(folder, 0o700)
            os.chown(folder, user.pw_uid, user.pw_gid)
        for script in (os.path.abspath(__file__), os.path.join(SOURCE, "tests/e2e/norvadel_atspi.py")):
            shutil.copy(script, work)
        before = files_under(os.path.join(work, "raiz"))

        env = {"PATH": "/usr/bin:/bin", "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
               "XDG_RUNTIME_DIR": runtime, "LANG": "pt_BR.UTF-8", "TMPDIR": runtime}
        result = run(["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--inh-caps=-all",
                      "xvfb-run", "-a", "-n", "117", "-s", "-screen 0 1280x900x24", "dbus-run-session", "--",
                      "/usr/bin/python3", os.path.join(work, "check_install.py"), "drive",
                      os.path.join(prefix, "bin/norvadel")], env=env, cwd=home)
        print(result.stdout + result.stderr)
        assert result.returncode == 0, "the run as an ordinary user failed"

        # Nothing was written into the install tree; the program's files are in the configuration folder.
        assert files_under(os.path.join(work, "raiz")) == before
        config = os.path.join(home, ".config", "Norvadel")
        names = os.listdir(config)
        for name in ("Crash.ini", "Log.log", "BasicConfig.ini", "ConfigEspec.ini", "Alertas.ini"):
            assert name in names, (name, names)
        with open(os.path.join(config, "Crash.ini"), encoding="utf-8") as crash:
            assert re.search(r"^Crashed=0\r?$", crash.read(), re.M)
        with open(os.path.join(config, "Log.log"), encoding="utf-8") as log:
            lines = log.read().splitlines()
        entry = re.compile(r"^\d\d:\d\d:\d\d-OK=Inicialização de aplicativo$")
        assert entry.match(lines[1]) and entry.match(lines[2]), lines
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("check_install desktop: passed")


def drive(program):
    """As the ordinary user: start the installed program, see its main window, end it as at logout."""
    import pyatspi
    from norvadel_atspi import application, find, wait_for

    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    env.pop("QT_QPA_PLATFORM", None)
    wait_for("the accessibility registry", lambda: pyatspi.Registry.getDesktop(0) is not None)
    # As in the other end-to-end tests: a start that missed the accessibility bus gets one more try.
    for attempt in range(2):
        process = subprocess.Popen([program], env=env)
        try:
            app = wait_for("the program on the accessibility bus", lambda: application(process.pid), timeout=30)
            break
        except AssertionError:
            process.kill()
            process.wait()
            if attempt == 1:
                raise
    wait_for("the main window", lambda: find(app, pyatspi.ROLE_FRAME, "Norvadel"))
    wait_for("the welcome screen", lambda: find(app, pyatspi.ROLE_LABEL, "Obrix System BR - Apresentação"))
    process.send_signal(signal.SIGTERM)
    assert process.wait(timeout=60) == 0, process.returncode


if __name__ == "__main__":
    mode = sys.argv[1]
    if mode == "package":
        package(sys.argv[2], sys.argv[3])
    elif mode == "desktop":
        desktop(sys.argv[2])
    else:
        drive(sys.argv[2])
