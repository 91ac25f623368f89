# Installing the program as a desktop application, and its Debian package.
include(GNUInstallDirs)

set(PKG ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS clipsdocs RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Stripped as Debian strips its programs: also without the compilers' notes
# (.comment and .note), which CPack's own stripping keeps.
install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/clipsdocs\" COMMAND_ERROR_IS_FATAL ANY)")
install(FILES ${PKG}/${CLIPSDOCS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PKG}/${CLIPSDOCS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/MAINICON.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps RENAME ${CLIPSDOCS_APP_ID}.png)
install(FILES ${PKG}/icons/clipsdocs-48.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps RENAME ${CLIPSDOCS_APP_ID}.png)
install(FILES ${PKG}/icons/clipsdocs.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${CLIPSDOCS_APP_ID}.svg)

# The manual page and the changelog go compressed, as Debian keeps them.
foreach(page clipsdocs.1 changelog)
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz
        COMMAND gzip -9nc ${PKG}/${page} > ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz
        DEPENDS ${PKG}/${page} VERBATIM)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/clipsdocs.1.gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/clipsdocs.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PKG}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME clipsdocs)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The clipsdocs developers <maintainers@clipsdocs.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "front end of a document-lookup expert system")
# The summary above is the synopsis; CPack indents these lines under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A Russian-language window through which office staff reach an expert
system (run in the CLIPS environment) that tells them which documents to
use, with the reference lists that go with it. It starts the expert-system
program in a terminal window, opens documents in their default
applications, and shows the lists of documents and department routes and
the instructions for the expert system.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What it calls on at run time: a terminal for console programs, the MIME
# database for documents, Qt's translations for its own dialogs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xterm | x-terminal-emulator, shared-mime-info, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "clips, fonts-liberation2")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
