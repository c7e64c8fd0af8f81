# The Debian package: `cpack -G DEB` in a configured and built directory
# packs what `cmake --install` installs, with its library dependencies found
# by dpkg-shlibdeps and its programs stripped. The game's host is built into
# the client, so the package's description says which host it plays on; a
# packager configures the real one with -DTRESSIL_SERVER_HOST=....
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tressil-client)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client for the Tressil MUD")
# Debian shows the description as it is written: lines under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop client for the Tressil MUD, a text game of team wars where players
hunt one another: the game's text in a console with its colours, commands with
a history, and a status panel that follows your character, fed by the game's
side channel (MIP) and by what the game prints.

This build plays on ${TRESSIL_SERVER_HOST}, port 2222. The host is fixed when
the client is built: a packager builds for the real game's host with
-DTRESSIL_SERVER_HOST=<host> (and -DTRESSIL_CONTACT_EMAIL=<address> for the
window title).")
if(TRESSIL_INSTALL_PRACTICE_SERVER)
    string(APPEND CPACK_PACKAGE_DESCRIPTION "

The package also holds tressil-practice-server, a small practice game on
127.0.0.1 for trying the client where the real game cannot be reached.")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Wayland platform: without it a Wayland session (GNOME's and KDE's
# default) runs the client through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TRESSIL_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TRESSIL_HOMEPAGE_URL})
include(CPack)
