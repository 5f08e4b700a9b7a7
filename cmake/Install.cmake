# What `cmake --install` puts under the prefix, and the Debian package built from it
# (`make package`). Only the two programs, their service module and their shipped files: tests, benchmarks and fuzzers
# have no install rules, and GoogleTest and Google Benchmark come from find_package, which adds none.
set(ZT_APP_ID io.github.zentick.Zentick)

set(share ${CMAKE_INSTALL_DATADIR})
set(data ${PROJECT_SOURCE_DIR}/data)
install(TARGETS zentick zentick-tool zentick-tool-full RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Sounds, mail and the keyring, loaded by the programs on first use.
install(TARGETS zentick-services LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/zentick)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/themes/ DESTINATION ${share}/zentick/themes)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/languages/ DESTINATION ${share}/zentick/languages)
install(FILES ${data}/${ZT_APP_ID}.desktop DESTINATION ${share}/applications)
install(FILES ${data}/${ZT_APP_ID}.svg DESTINATION ${share}/icons/hicolor/scalable/apps)
install(FILES ${data}/${ZT_APP_ID}.metainfo.xml DESTINATION ${share}/metainfo)
# The user guide, when the tree has one.
install(FILES ${PROJECT_SOURCE_DIR}/doc/zentick.html DESTINATION ${CMAKE_INSTALL_DOCDIR} OPTIONAL)

# The package holds what the install above puts under its prefix, which the programs were built
# to look in (the Makefile configures /usr for it).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentick)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop clock with reminders and a small organiser")
set(CPACK_PACKAGE_DESCRIPTION
    "Zentick puts a small themed clock on the X11 desktop, with a tray icon and an
event scheduler (run a program, show a message, play a sound, send mail,
synchronise the clock), stickers, a to-do list with alarms, notes, contacts
with birthdays and an encrypted password list. The companion command
zentick-tool inspects the settings and data files.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Zentick developers <zentick@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The libraries the programs link come from dpkg-shlibdeps; what is loaded at run time is named
# here: Qt Multimedia's GStreamer backend crashes without these plugins, and opening documents and
# links goes through xdg-open.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-keyring")
include(CPack)
