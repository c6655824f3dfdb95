# The Debian package: `cpack -G DEB` in a build folder makes norvadel_<version>_<arch>.deb of what
# `cmake --install` puts under /usr. The libraries it depends on are read from the binaries by
# dpkg-shlibdeps (package dpkg-dev), so the list follows the build. Included by the top-level
# CMakeLists.txt.
#
# `lintian --pedantic` finds no error and no warning in the package (tests/install checks it). The
# notes it still prints, and why they stay:
# - binary-has-unneeded-section .comment (both programs): CPack strips the programs with a plain
#   `strip`, which keeps the compiler's version note; the C library's start files bring the same
#   note, so only a separate strip pass could remove it, for no gain to the user.
# - package-contains-documentation-outside-usr-share-doc (usr/share/norvadel/ajuda/index.html): the
#   user guide is no package document but the program's own help, which "Ajuda" shows in its help
#   window; the program looks it up in its data folder.
# - spelling-error-in-binary Coments (norvadel): the version item the program looks up is spelled
#   "Coments" on purpose, so that the item "Comments" is not found (util/VersionInfo.h).
# - spelling-error-in-binary excede (norvadel): a Portuguese word ("Valor excede o limite..."),
#   not a misspelt English one.

# The package's documents: the licence in the machine-readable form Debian reads, and CHANGELOG.md
# as the changelog of a package built from its own sources (changelog.gz), in the form of a Debian
# changelog that Debian's tools read (cmake/DebianChangelog.cmake), compressed without a time stamp
# so that the package builds the same twice.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/norvadel)
add_custom_command(OUTPUT changelog.gz
                   COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/CHANGELOG.md -DOUT=changelog
                           -DPACKAGE=norvadel "-DMAINTAINER=Obrix System BR <norvadel@users.noreply.github.com>"
                           -P ${PROJECT_SOURCE_DIR}/cmake/DebianChangelog.cmake
                   COMMAND gzip -9nf changelog
                   DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/cmake/DebianChangelog.cmake
                   WORKING_DIRECTORY ${PROJECT_BINARY_DIR} VERBATIM)
add_custom_target(norvadel-changelog ALL DEPENDS changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/norvadel)

set(CPACK_PACKAGE_NAME norvadel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Obrix System BR")
set(CPACK_PACKAGE_CONTACT "Obrix System BR <norvadel@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Guarda apostas da Mega-Sena e as confere contra os sorteios")
# The long description, in lines Debian's tools show unwrapped (at most 80 columns).
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Norvadel é um programa para quem joga na Mega-Sena. Cada usuário guarda\n"
    "suas apostas em grupos com nome; o programa guarda os resultados oficiais\n"
    "dos concursos, confere os grupos marcados contra os concursos escolhidos,\n"
    "diz cada acerto pelo nome (Sol, Duque, Terno, Quadra, Quina e Sena) e\n"
    "guarda os resultados em arquivos. A ferramenta norvadel-cli confere\n"
    "grandes lotes de apostas sem a janela.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/norvadel/norvadel")
# Not linked, so not found by dpkg-shlibdeps: the SVG pictures and icons are read through Qt's SVG
# plugins; the Portuguese texts of Qt's own dialogs and the desktop's opener (for the web addresses
# the guide and the program link to) are welcome but not needed.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")

include(CPack)
