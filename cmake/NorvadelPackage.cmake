# The Debian package: `cpack -G DEB` in a build folder makes norvadel_<version>_<arch>.deb of what
# `cmake --install` puts under /usr. The libraries it depends on are read from the binaries by
# dpkg-shlibdeps (package dpkg-dev), so the list follows the build. Included by the top-level
# CMakeLists.txt.

set(CPACK_PACKAGE_NAME norvadel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Obrix System BR")
set(CPACK_PACKAGE_CONTACT "Obrix System BR <norvadel@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Guarda apostas da Mega-Sena e as confere contra os sorteios")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Norvadel é um programa para quem joga na Mega-Sena. Cada usuário guarda suas apostas em grupos\n"
    "com nome; o programa guarda os resultados oficiais dos concursos, confere os grupos marcados\n"
    "contra os concursos escolhidos, diz cada acerto pelo nome (Sol, Duque, Terno, Quadra, Quina e\n"
    "Sena) e guarda os resultados em arquivos. A ferramenta norvadel-cli confere grandes lotes de\n"
    "apostas sem a janela.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/norvadel/norvadel")
# Not linked, so not found by dpkg-shlibdeps: the SVG pictures and icons are read through Qt's SVG
# plugins; the Portuguese texts of Qt's own dialogs and the opener of the help in the desktop's
# browser are welcome but not needed.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")

include(CPack)
