#!/usr/bin/python3
"""The installed program, as a package would put it on a computer.

    check_install.py package BUILD VERSION HARDENED
                                             install into a temporary root with DESTDIR; check the
                                             layout, the desktop entry and the AppStream metadata,
                                             the licence and the changelog, norvadel and
                                             norvadel-cli with their manual pages and the
                                             completion; build the Debian package twice (the same
                                             bytes) and check it with lintian and, when the build
                                             is HARDENED ("1"), hardening-check
    check_install.py desktop BUILD           start the installed norvadel as an ordinary user (the
                                             install tree read-only to it) on a virtual display;
                                             it shows its main window, closes in order, and keeps
                                             its settings in the user's configuration folder and its
                                             log and run marker in the state folder, taking over
                                             the ones an earlier version left with the settings
    check_install.py drive NORVADEL          (run by "desktop" as that user, inside the display
                                             and a session bus of its own)
"""

import glob
import gzip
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
COMMANDS = ["check", "import", "prizes", "stats", "inx", "crypt"]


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

    # The licence, and the releases as CHANGELOG.md lists them.
    assert component.findtext("project_license") == "GPL-3.0-or-later", component.findtext("project_license")
    releases = [(release.get("version"), release.get("date")) for release in component.iter("release")]
    assert releases == changelog_versions(), (releases, changelog_versions())

    for checker in (["desktop-file-validate", entries[0]], ["appstreamcli", "validate", "--no-net", metainfo]):
        result = run(checker)
        assert result.returncode == 0, result.stdout + result.stderr

    # The help, with the screenshots it shows.
    help_folder = os.path.join(prefix, "share/norvadel/ajuda")
    assert os.path.isfile(os.path.join(help_folder, "index.html"))
    for picture in glob.glob(os.path.join(SOURCE, "docs/*.png")):
        assert os.path.isfile(os.path.join(help_folder, os.path.basename(picture))), picture
    for page in ("norvadel.1.gz", "norvadel-cli.1.gz"):
        assert os.path.isfile(os.path.join(prefix, "share/man/man1", page)), page
    assert os.path.isfile(os.path.join(prefix, "share/bash-completion/completions/norvadel-cli"))
    documents(os.path.join(prefix, "share/doc/norvadel"))
    return app_id


def changelog_versions():
    """The (version, date) of every version of CHANGELOG.md, newest first."""
    with open(os.path.join(SOURCE, "CHANGELOG.md"), encoding="utf-8") as f:
        return re.findall(r"^## (\S+) - (\d{4}-\d\d-\d\d)$", f.read(), re.M)


def documents(folder):
    """The machine-readable copyright file and the changelog, compressed without a time stamp."""
    with open(os.path.join(SOURCE, "LICENSE"), encoding="utf-8") as f:
        licence = f.read()
    assert " ".join(licence.split()[:6]) == "GNU GENERAL PUBLIC LICENSE Version 3,", licence[:100]
    with open(os.path.join(folder, "copyright"), encoding="utf-8") as f:
        copyright = f.read()
    stanzas = [dict(re.findall(r"^(\S+): (.*)$", stanza, re.M)) for stanza in copyright.split("\n\n")]
    assert stanzas[0].get("Format") == "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/", stanzas[0]
    assert stanzas[0].get("Upstream-Name") == "Norvadel", stanzas[0]
    files = [stanza for stanza in stanzas if "Files" in stanza]
    assert files and files[0]["Files"] == "*" and files[0]["License"] == "GPL-3+" and files[0].get("Copyright"), files
    assert any(stanza.get("License") == "GPL-3+" and "Files" not in stanza for stanza in stanzas), stanzas
    assert "/usr/share/common-licenses/GPL-3" in copyright

    changelog = os.path.join(folder, "changelog.gz")
    with open(changelog, "rb") as f:
        header = f.read(10)
    # No name and no time in the gzip header (gzip -n), so that two builds give the same bytes.
    assert header[3] & 0x08 == 0 and header[4:8] == b"\0\0\0\0", header
    # CHANGELOG.md as a Debian changelog: an entry per version, newest first, with every line of it.
    with gzip.open(changelog, "rt", encoding="utf-8") as f:
        text = f.read()
    parsed = run(["dpkg-parsechangelog", "-l", "-", "--all", "--format", "rfc822"], input=text)
    assert parsed.returncode == 0 and parsed.stderr == "", parsed
    entries = re.findall(r"^Version: (\S+)$", parsed.stdout, re.M)
    assert entries == [version for version, _ in changelog_versions()], (entries, changelog_versions())
    with open(os.path.join(SOURCE, "CHANGELOG.md"), encoding="utf-8") as f:
        versions = f.read().split("\n## ", 1)[1]
    for line in versions.splitlines():
        said = line.lstrip("- ").strip()
        if said and not re.match(r"^\S+ - \d{4}-", said):
            assert said in text, (said, text)


def flat(text):
    """Text with the typography of a formatted manual page undone and its spaces collapsed."""
    text = re.sub(".\b", "", text)
    for fancy, plain in (("\u2010", "-"), ("\u2212", "-"), ("\u2019", "'"), ("\u201c", '"'), ("\u201d", '"')):
        text = text.replace(fancy, plain)
    return " ".join(text.split())


def manual_page(path):
    manual = run(["man", "-l", path], env=dict(os.environ, MANWIDTH="100", LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING="0"))
    assert manual.returncode == 0, manual.stderr
    return flat(manual.stdout)


def program_options(prefix, version, work):
    """norvadel answers --help and --version on the terminal, with no display; other options are Qt's."""
    norvadel = os.path.join(prefix, "bin/norvadel")
    home = os.path.join(work, "casa-opcoes")
    os.mkdir(home)
    # No display of any kind: the answer needs none.
    runtime = os.path.join(work, "run-opcoes")
    os.mkdir(runtime, 0o700)
    env = {"PATH": "/usr/bin:/bin", "HOME": home, "XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8"}
    result = run([norvadel, "--version"], env=env)
    assert (result.returncode, result.stdout, result.stderr) == (0, "norvadel %s\n" % version, ""), result
    result = run([norvadel, "-v"], env=env)
    assert (result.returncode, result.stdout) == (0, "norvadel %s\n" % version), result
    help_text = run([norvadel, "--help"], env=env)
    assert help_text.returncode == 0 and help_text.stderr == "", help_text
    assert help_text.stdout.startswith("Uso: norvadel [OPÇÃO]\n"), help_text.stdout
    assert run([norvadel, "-h"], env=env).stdout == help_text.stdout

    page = manual_page(os.path.join(prefix, "share/man/man1/norvadel.1.gz"))
    assert "Norvadel %s" % version in page, page[:200]
    for line in help_text.stdout.splitlines():
        said = flat(line)
        assert not said or said in page, "the manual page lacks %r (from norvadel --help)" % said

    # Qt's own options still work; what is left is refused, with nothing written.
    result = run([norvadel, "-platform", "offscreen", "--nada"], env=env)
    assert (result.returncode, result.stdout) == (2, ""), result
    assert result.stderr == "norvadel: argumento desconhecido: --nada (veja norvadel --help)\n", result
    assert files_under(home) == [], files_under(home)


def completion(prefix):
    """The bash completion of norvadel-cli: commands, options, file names after a file option."""
    script = os.path.join(prefix, "share/bash-completion/completions/norvadel-cli")
    cases = [(["norvadel-cli", ""], ["check", "import", "prizes", "stats", "inx", "crypt", "--help", "--version"]),
             (["norvadel-cli", "prizes", "--su"], ["--summary"]),
             (["norvadel-cli", "stats", "--"], ["--contests", "--last", "--help"]),
             (["norvadel-cli", "ch"], ["check"]),
             (["norvadel-cli", "check", "--b"], ["--bets"]),
             (["norvadel-cli", "check", "--contests", os.path.join(SOURCE, "tests/data/megasena-hist")],
              [os.path.join(SOURCE, "tests/data/megasena-history.tsv")]),
             (["norvadel-cli", "inx", ""], ["resave", "dump", "--help"]),
             (["norvadel-cli", "crypt", ""], ["c", "d", "--help"]),
             (["norvadel-cli", "import", "x", "--d"], ["--data-folder"])]
    for words, expected in cases:
        code = ('source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _norvadel_cli; '
                'printf "%s\\n" "${COMPREPLY[@]}"')
        result = run(["bash", "--norc", "-c", code, "completion", script] + words)
        assert result.returncode == 0 and result.stdout.split() == expected, (words, result)
    result = run(["bash", "--norc", "-c", 'source "$1"; complete -p norvadel-cli', "completion", script])
    assert result.stdout.strip() == "complete -F _norvadel_cli norvadel-cli", result


def command_line(prefix, version):
    cli = os.path.join(prefix, "bin/norvadel-cli")
    result = run([cli, "--version"])
    assert (result.returncode, result.stdout, result.stderr) == (0, "norvadel-cli %s\n" % version, ""), result

    page = manual_page(os.path.join(prefix, "share/man/man1/norvadel-cli.1.gz"))
    assert "Norvadel %s" % version in page, page[:200]

    # The tool's help and each command's: the manual page says what they say, word for word.
    for command in [None] + COMMANDS:
        result = run([cli, command, "--help"] if command else [cli, "--help"])
        assert result.returncode == 0 and result.stderr == "", result
        lines = result.stdout.splitlines()
        assert lines[0].startswith("Uso: norvadel-cli %s " % (command or "COMANDO")), lines
        # One language: the names of what an argument holds are Portuguese, as the rest.
        english = re.findall(r"\b(FILE|FOLDER|NAME|KEY|TEXT|COMMAND|ARGS|IN|OUT)\b", result.stdout)
        assert not english, (command, english)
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


def source_date_epoch():
    """The time of the last commit, as README's reproducible build takes it; a fixed time outside git."""
    result = run(["git", "-C", SOURCE, "log", "-1", "--format=%ct"])
    return result.stdout.strip() if result.returncode == 0 and result.stdout.strip() else "1796774400"


def cpack(build, folder, epoch):
    result = run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", folder],
                 env=dict(os.environ, SOURCE_DATE_EPOCH=epoch))
    assert result.returncode == 0, result.stdout + result.stderr
    arch = run(["dpkg", "--print-architecture"]).stdout.strip()
    debs = glob.glob(os.path.join(folder, "*.deb"))
    assert len(debs) == 1, debs
    return debs[0], arch


def debian_package(build, version, work, app_id, hardened):
    epoch = source_date_epoch()
    deb, arch = cpack(build, os.path.join(work, "pacote"), epoch)
    assert os.path.basename(deb) == "norvadel_%s_%s.deb" % (version, arch), deb

    # Built again with the same SOURCE_DATE_EPOCH, after the files' times have changed: the same bytes.
    for path, _, names in os.walk(os.path.join(build, "_CPack_Packages")):
        for name in names:
            os.utime(os.path.join(path, name))
    again, _ = cpack(build, os.path.join(work, "pacote-de-novo"), epoch)
    with open(deb, "rb") as first, open(again, "rb") as second:
        assert first.read() == second.read(), "two package builds with SOURCE_DATE_EPOCH=%s differ" % epoch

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
                 "usr/share/man/man1/norvadel.1.gz", "usr/share/bash-completion/completions/norvadel-cli",
                 "usr/share/doc/norvadel/copyright", "usr/share/doc/norvadel/changelog.gz",
                 "usr/share/norvadel/ajuda/index.html"):
        assert re.search(r" \./%s$" % re.escape(path), contents, re.M), (path, contents)

    # Debian's hardening on both programs, as the package holds them.
    unpacked = os.path.join(work, "desempacotado")
    result = run(["dpkg-deb", "-x", deb, unpacked])
    assert result.returncode == 0, result.stderr
    if hardened:
        programs = [os.path.join(unpacked, "usr/bin", name) for name in ("norvadel", "norvadel-cli")]
        # A program is marked for control-flow protection only when every object linked into it is,
        # the C library's start files too; on Debian 12 they are not (no program there is marked,
        # /usr/bin/ls neither), so that check waits for a system whose start files are.
        options = []
        start_files = run(["readelf", "-n", run(["gcc", "-print-file-name=Scrt1.o"]).stdout.strip()]).stdout
        if "x86 feature: IBT, SHSTK" not in start_files:
            options.append("--nocfprotection")
            print("check_install package: the C start files carry no control-flow protection mark: "
                  "hardening-check --nocfprotection")
        result = run(["hardening-check"] + options + programs)
        print(result.stdout, end="")
        assert result.returncode == 0, result.stdout + result.stderr
    else:
        print("check_install package: a build without hardening (debug or sanitizer): hardening-check not run")

    # lintian: no error and no warning; the notes that remain are explained in cmake/NorvadelPackage.cmake.
    result = run(["lintian", "--pedantic", "--display-info", "--tag-display-limit", "0", deb])
    print(result.stdout, end="")
    problems = [line for line in result.stdout.splitlines() if re.match(r"^[EW]: ", line)]
    assert not problems and result.returncode == 0, result.stdout + result.stderr


def package(build, version, hardened):
    work = tempfile.mkdtemp(prefix="norvadel-pacote-")
    try:
        prefix = install(build, work)
        app_id = installed_layout(prefix)
        program_options(prefix, version, work)
        command_line(prefix, version)
        completion(prefix)
        debian_package(build, version, work, app_id, hardened)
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
        # What an earlier version left beside the settings: an orderly end and the log of a day.
        config = os.path.join(home, ".config", "Norvadel")
        old_log = "[9/12/2026]\r\n08:00:00-OK=Inicialização de aplicativo\r\n\r\n"
        os.makedirs(config)
        with open(os.path.join(config, "Log.log"), "w", encoding="utf-8", newline="") as log:
            log.write(old_log)
        with open(os.path.join(config, "Crash.ini"), "w", encoding="utf-8", newline="") as crash:
            crash.write("[Crash]\r\nFirst=0\r\nCrashed=0\r\n")
        for path in (os.path.join(home, ".config"), config, os.path.join(config, "Log.log"),
                     os.path.join(config, "Crash.ini")):
            os.chown(path, user.pw_uid, user.pw_gid)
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

        # Nothing was written into the install tree; the settings are in the configuration folder,
        # the log and the run marker in the state folder, the earlier version's taken over.
        assert files_under(os.path.join(work, "raiz")) == before
        names = os.listdir(config)
        for name in ("BasicConfig.ini", "ConfigEspec.ini", "Alertas.ini"):
            assert name in names, (name, names)
        state = os.path.join(home, ".local", "state", "Norvadel")
        assert "Crash.ini" not in names and "Log.log" not in names, names
        with open(os.path.join(state, "Crash.ini"), encoding="utf-8") as crash:
            assert re.search(r"^Crashed=0\r?$", crash.read(), re.M)
        with open(os.path.join(state, "Log.log"), encoding="utf-8", newline="") as log:
            text = log.read()
        lines = text.splitlines()
        entry = re.compile(r"^\d\d:\d\d:\d\d-OK=Inicialização de aplicativo$")
        assert entry.match(lines[1]) and entry.match(lines[2]), lines
        assert old_log.rstrip("\r\n") in text, text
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
        package(sys.argv[2], sys.argv[3], sys.argv[4] == "1")
    elif mode == "desktop":
        desktop(sys.argv[2])
    else:
        drive(sys.argv[2])
