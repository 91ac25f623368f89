# Installing the program as a desktop application, and its Debian package.
include(GNUInstallDirs)

set(PKG ${CMAKE_CURRENT_LIST_DIR})
# Folders made by the install are 0755 under any umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS clipsdocs RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS clipsdocs-run clipsdocs-clips clipsdocs-message clipsdocs-kb RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/clipsdocs)

# CLIPS knowledge bases: their MIME type, and the entry that opens them in
# the knowledge-base window (which, without CLIPS's library, hands them to the
# terminal launcher beside it). Installed, the entry names the installed
# window's program; in the build folder's share/ (which scripts/run.sh and the
# tests put first in XDG_DATA_DIRS), the one built beside the program, with
# the MIME database compiled there.
# The prefix is known only when installing (the package's is not the build's).
# Written into the build folder, then installed 0644 in folders 0755,
# whatever the tree's modes (0664 in a tree from git archive) and the umask.
install(CODE "set(CLIPSDOCS_LAUNCHER \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/clipsdocs/clipsdocs-kb\")
    configure_file(\"${PKG}/${CLIPSDOCS_APP_ID}.Clips.desktop.in\"
        \"${CMAKE_CURRENT_BINARY_DIR}/installed/${CLIPSDOCS_APP_ID}.Clips.desktop\" @ONLY NO_SOURCE_PERMISSIONS)
    file(INSTALL \"${CMAKE_CURRENT_BINARY_DIR}/installed/${CLIPSDOCS_APP_ID}.Clips.desktop\"
        DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\"
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)")
install(FILES ${PKG}/clipsdocs-clips.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
set(CLIPSDOCS_LAUNCHER ${PROJECT_BINARY_DIR}/clipsdocs-kb)
set(BUILD_SHARE ${PROJECT_BINARY_DIR}/share)
configure_file(${PKG}/${CLIPSDOCS_APP_ID}.Clips.desktop.in ${BUILD_SHARE}/applications/${CLIPSDOCS_APP_ID}.Clips.desktop @ONLY)
configure_file(${PKG}/clipsdocs-clips.xml ${BUILD_SHARE}/mime/packages/clipsdocs-clips.xml COPYONLY)
# GIO finds the applications of a type through the folder's mimeinfo.cache,
# which the desktop's trigger makes for the installed entry.
add_custom_command(OUTPUT ${BUILD_SHARE}/mime/mime.cache ${BUILD_SHARE}/applications/mimeinfo.cache
    COMMAND update-mime-database ${BUILD_SHARE}/mime
    COMMAND update-desktop-database ${BUILD_SHARE}/applications
    DEPENDS ${PKG}/clipsdocs-clips.xml ${PKG}/${CLIPSDOCS_APP_ID}.Clips.desktop.in VERBATIM)
add_custom_target(build_mime_database ALL DEPENDS ${BUILD_SHARE}/mime/mime.cache ${BUILD_SHARE}/applications/mimeinfo.cache)
# Stripped as Debian strips its programs: also without the compilers' notes
# (.comment and .note), which CPack's own stripping keeps.
install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/clipsdocs\"
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/clipsdocs/clipsdocs-run\"
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/clipsdocs/clipsdocs-clips\"
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/clipsdocs/clipsdocs-message\"
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/clipsdocs/clipsdocs-kb\" COMMAND_ERROR_IS_FATAL ANY)")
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
use, with the reference lists that go with it. It opens the office's
knowledge base in a CLIPS window of its own (or the expert-system program
in a terminal window), opens documents in their default applications, and
shows the lists of documents and department routes and the instructions for
the expert system.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What it calls on at run time: a terminal for console programs, the MIME
# database for documents, Qt's translations for its own dialogs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xterm | x-terminal-emulator, shared-mime-info, qt6-translations-l10n")
# libclips is CLIPS itself for the knowledge-base window, which loads it when
# it opens (without it, a knowledge base opens in the terminal instead);
# clips is the expert system's interpreter for that terminal road. A terminal
# a screen reader can read (built on VTE), for the blind user, whom xterm
# leaves in silence: any of those Debian's desktops bring does (GNOME's and
# Cinnamon's gnome-terminal, MATE's, Xfce's, LXDE's lxterminal); with none,
# lxterminal, the smallest to add beside what Orca brings (about 2.8 MB in 3
# packages, against 11 MB for gnome-terminal and 10-20 MB for the others).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libclips, clips, fonts-liberation2, lxterminal | gnome-terminal | mate-terminal | xfce4-terminal | tilix")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
