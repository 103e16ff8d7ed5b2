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
