# What `cmake --install` and the Debian package put on the system, besides the program itself.
# Every destination is relative to the prefix, so the tree can be installed anywhere.

install(FILES ${PROJECT_SOURCE_DIR}/desktop/kestrelbar.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Users enable it by copying it into ~/.config/autostart; the package does not start the bar
# for every account on the machine.
install(FILES ${PROJECT_SOURCE_DIR}/desktop/kestrelbar-autostart.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrelbar/autostart
        RENAME kestrelbar.desktop)

# Program icons are drawn as resources/icons/kestrelbar-<size>.png (and optionally a scalable
# kestrelbar.svg); each goes where the icon theme looks for that size. The glob is re-checked at
# build time, so icons added later are picked up without touching this file.
file(GLOB KB_ICON_PNGS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/icons/kestrelbar-*.png)
foreach(png ${KB_ICON_PNGS})
    get_filename_component(name ${png} NAME_WE)
    string(REGEX MATCH "^kestrelbar-([0-9]+)$" matched ${name})
    if(matched)
        set(size ${CMAKE_MATCH_1})
        install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME kestrelbar.png)
    endif()
endforeach()
if(EXISTS ${PROJECT_SOURCE_DIR}/resources/icons/kestrelbar.svg)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/kestrelbar.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# The help document, found by the program next to its own installed binary.
if(EXISTS ${PROJECT_SOURCE_DIR}/docs/help)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/help/
            DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrelbar/help)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/release.cmake)

# The manual page, and the AppStream description software centres list the program by; its id
# is the reverse-DNS name the running copy already claims on the session bus.
set(KB_APPSTREAM_ID org.kestrelbar.Kestrelbar)
set(kb_generated ${PROJECT_BINARY_DIR}/installed)
configure_file(${PROJECT_SOURCE_DIR}/docs/kestrelbar.1.in ${kb_generated}/kestrelbar.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/desktop/kestrelbar.metainfo.xml.in
               ${kb_generated}/${KB_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${kb_generated}/${KB_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian wants manual pages and changelogs compressed, without a time stamp in the gzip header
# so that the package is the same at every build.
find_program(KB_GZIP gzip REQUIRED)
set(kb_compressed)
foreach(pair "${kb_generated}/kestrelbar.1|kestrelbar.1.gz"
        "${KB_CHANGELOG}|changelog.Debian.gz")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 name)
    add_custom_command(OUTPUT ${kb_generated}/${name}
                       COMMAND ${KB_GZIP} -9 -n -c ${source} > ${kb_generated}/${name}
                       DEPENDS ${source} VERBATIM)
    list(APPEND kb_compressed ${kb_generated}/${name})
endforeach()
add_custom_target(kb_compressed_docs ALL DEPENDS ${kb_compressed})
# Installing and packaging work after building the program alone.
add_dependencies(kestrelbar kb_compressed_docs)
install(FILES ${kb_generated}/kestrelbar.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The package names the project's addresses where the about box does: a build with a real
# home sets KB_CONTACT_MAIL and KB_HOMEPAGE once for both.
string(REGEX REPLACE "^mailto:" "" kb_contact_address "${KB_CONTACT_MAIL}")
set(KB_MAINTAINER "Kestrelbar maintainers <${kb_contact_address}>")
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${kb_generated}/copyright @ONLY)
install(FILES ${kb_generated}/changelog.Debian.gz ${kb_generated}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrelbar)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kestrelbar)

# A Debian package: `cpack -G DEB` in the build folder, checked by lintian in the tests.
set(CPACK_PACKAGE_NAME kestrelbar)
set(CPACK_PACKAGE_VENDOR "Kestrelbar")
set(CPACK_PACKAGE_CONTACT "${KB_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tiny launcher bar with a Japanese user interface")
# Lines of at most 80 columns, as the package tools show them.
set(CPACK_PACKAGE_DESCRIPTION "Kestrelbar is a small borderless bar of coloured buttons, each \
opening a\nprogram, document, folder or address. It holds twenty pages of forty buttons,\n\
is called up by a hotkey or from the notification area, and takes its look\n\
from a skin folder. Its windows and help are in Japanese.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${KB_HOMEPAGE}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KB_PACKAGE_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The Qt and X libraries come from the binary's own links; xdg-open opens what is not a
# program. Without a Japanese font every label is an empty box, and Qt's standard dialogs
# (the file and colour dialogs, the message boxes' buttons) speak Japanese only with Qt's
# translations. Without qt6-wayland the bar runs only where there is an X server (Xwayland).
# Icon themes hold many icons only as SVG (xterm's own entry names one): Qt draws them with
# the plugin of libqt6svg6, without which such a tip shows no icon.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "xdg-utils, fonts-ipafont-gothic | fonts-noto-cjk | fonts-vlgothic, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, libqt6svg6, xterm | x-terminal-emulator")
set(CPACK_GENERATOR DEB)
include(CPack)
