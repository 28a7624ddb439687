# SPDX-License-Identifier: GPL-3.0-or-later
# qdo and its completion; res/, shell/ and docs/ install the rest.
include(GNUInstallDirs)
install(TARGETS qdo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES tools/qdo/completion.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME qdo)
# The licence terms and the history of the versions, where Debian keeps them for each package.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/quendo)
install(FILES ${PROJECT_SOURCE_DIR}/package/copyright DESTINATION ${doc_dir})
quendo_gzip(quendo_changelog ${PROJECT_SOURCE_DIR}/package/changelog
    ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${doc_dir})
# What Debian's checker says of the package that is right as it stands, and why.
install(FILES ${PROJECT_SOURCE_DIR}/package/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quendo)

# The Debian package: `cpack -G DEB` in a build folder makes quendo_VERSION_ARCH.deb.
# It has no maintainer scripts: the MIME, desktop and icon caches are refreshed by the triggers
# of shared-mime-info, desktop-file-utils and the icon theme when the files land under /usr/share.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quendo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quendo developers <quendo@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The programs are stripped by cmake/PackageStrip.cmake, as Debian strips them.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageStrip.cmake)
set(CPACK_QUENDO_STRIP ${CMAKE_STRIP})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its window-system plugin and the Russian texts of its own dialogs at run time, so the
# libraries alone do not name them. The programs' own English (share/quendo/translations) installs
# with them and needs no package of its own.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, hicolor-icon-theme")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "card index of a company's clients / картотека клиентов фирмы")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
Quendo keeps a company's clients in a five-column list: number, full name,
postal details, settlement account and contract date. Clients are entered,
edited, deleted, found, filtered as you type, sorted, printed and exchanged
with spreadsheets as CSV. Every change can be undone. The list is kept in
client files (.qdo). The command-line tool qdo does the same for scripts.

Quendo хранит клиентов фирмы в списке из пяти столбцов: номер, ФИО, почтовые
реквизиты, расчётный счёт и дата договора. Клиентов вводят, изменяют,
удаляют, ищут, отбирают по мере набора, упорядочивают, печатают и обменивают
с электронными таблицами в формате CSV. Любое изменение можно отменить.
Список хранится в файлах клиентов (.qdo). Программа командной строки qdo
делает то же для сценариев.]=])
include(CPack)
