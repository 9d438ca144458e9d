# The Debian package (`cpack -G DEB`, or the `package` target): what cmake --install puts in place, under
# /usr. Its Depends come from the shared libraries the program links (dpkg-shlibdeps). It has no maintainer
# scripts: the desktop's menu and icon caches follow by dpkg's triggers, and removing it touches nothing but
# its own files, so the players' saves in $XDG_DATA_HOME/trawler stay.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trawler)
set(CPACK_PACKAGE_VENDOR "The Trawler developers")
set(CPACK_PACKAGE_CONTACT "The Trawler developers <trawler@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D fishing-boat game")
set(CPACK_PACKAGE_DESCRIPTION
"Pick a boat and one of eleven levels, steer across open water with the wheel
and the throttle, anchor at the fishing spots and haul the net until the quota
is on board, net sharks for a bonus, and stop in the dock before the clock runs
out. Coins buy better boats. Plays with mouse, touch, keyboard or a game
controller.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TRAWLER_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, but needed: a font with the game's Chinese texts, found through fontconfig.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
