# What `cmake --install` and the Debian package put on the system, besides the program itself:
# the freedesktop files of this folder, the icons, the help, the manual page. Every destination
# is relative to the prefix, so the tree can be installed anywhere. The release (version and
# date) and the Debian package's own files come from packaging/debian/.

install(FILES ${CMAKE_CURRENT_LIST_DIR}/kestrelbar.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Users enable it by copying it into ~/.config/autostart; the package does not start the bar
# for every account on the machine.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/kestrelbar-autostart.desktop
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

include(${PROJECT_SOURCE_DIR}/packaging/debian/release.cmake)

# The manual page, and the AppStream description software centres list the program by; its id
# is the reverse-DNS name the running copy already claims on the session bus.
set(KB_APPSTREAM_ID org.kestrelbar.Kestrelbar)
set(kb_generated ${PROJECT_BINARY_DIR}/installed)
configure_file(${PROJECT_SOURCE_DIR}/docs/kestrelbar.1.in ${kb_generated}/kestrelbar.1 @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/kestrelbar.metainfo.xml.in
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
