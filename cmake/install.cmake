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

# A Debian package: `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME kestrelbar)
set(CPACK_PACKAGE_VENDOR "Kestrelbar")
set(CPACK_PACKAGE_CONTACT "Kestrelbar maintainers <kestrelbar@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tiny launcher bar with a Japanese user interface")
set(CPACK_PACKAGE_DESCRIPTION "Kestrelbar is a small borderless bar of coloured buttons, each \
opening a program,\ndocument or folder. It is called up by a hotkey or from the notification \
area,\nholds twenty pages of forty buttons, and takes its look from a skin folder.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${KB_HOMEPAGE}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The Qt and X libraries come from the binary's own links; xdg-open opens what is not a program;
# Qt's Japanese texts for the standard dialogs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic | fonts-noto-cjk, xterm | x-terminal-emulator")
set(CPACK_GENERATOR DEB)
include(CPack)
