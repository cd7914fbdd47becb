# Installing the game: the program in bin/, its content in share/<program>/,
# the desktop entry, the icon in the hicolor sizes and the AppStream metainfo
# where desktops and software centres look for them; and the Debian package
# that carries all of it (`cmake --build build --target package`).
include(GNUInstallDirs)

set(OSR_PROGRAM orchard-sweet-rush)
set(OSR_APP_ID org.orchardsweetrush.OrchardSweetRush)
set(OSR_TITLE ${PROJECT_NAME})
set(OSR_RELEASE_DATE 2025-01-06)
# The content folder, relative to the prefix; the program finds it from its own folder.
set(OSR_CONTENT_DIR ${CMAKE_INSTALL_DATADIR}/${OSR_PROGRAM})
target_compile_definitions(osr_app PRIVATE OSR_CONTENT_FROM_BIN="../${OSR_CONTENT_DIR}"
                                           OSR_CONTENT_INSTALLED="${CMAKE_INSTALL_FULL_DATADIR}/${OSR_PROGRAM}")
# Debian keeps a package's papers under its own name.
set(OSR_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${OSR_PROGRAM})

set(desktop_out ${PROJECT_BINARY_DIR}/desktop)
configure_file(${PROJECT_SOURCE_DIR}/desktop/app.desktop.in ${desktop_out}/${OSR_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/desktop/app.metainfo.xml.in ${desktop_out}/${OSR_APP_ID}.metainfo.xml @ONLY)

install(TARGETS ${OSR_PROGRAM} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Resources/ DESTINATION ${OSR_CONTENT_DIR})
install(FILES ${desktop_out}/${OSR_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_out}/${OSR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/icons/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${OSR_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/desktop/copyright DESTINATION ${OSR_DOC_DIR})
# Debian wants the change log and the manual page compressed, with every byte
# the same from build to build.
foreach(paper changelog orchard-sweet-rush.6)
  add_custom_command(OUTPUT ${desktop_out}/${paper}.gz
    COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/desktop/${paper} > ${desktop_out}/${paper}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/desktop/${paper} VERBATIM)
endforeach()
add_custom_target(osr_papers ALL DEPENDS ${desktop_out}/changelog.gz ${desktop_out}/orchard-sweet-rush.6.gz)
install(FILES ${desktop_out}/changelog.gz DESTINATION ${OSR_DOC_DIR})
install(FILES ${desktop_out}/orchard-sweet-rush.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${OSR_PROGRAM})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The ${PROJECT_NAME} developers")
set(CPACK_PACKAGE_CONTACT "${PROJECT_NAME} developers <games@orchardsweetrush.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "match-three puzzle game with 150 levels")
set(CPACK_PACKAGE_DESCRIPTION "Swap neighbouring candies to make lines of three or more, set off striped,
crossing and colour markers, break ice, stone and sugar-packed candies, and
work through 150 levels on a scrolling world map with lives, coins, boosters,
a daily reward and a spin wheel. Plays with the mouse, the keyboard or a
gamepad.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orchardsweetrush.org/")
# Only the game goes into the package, not the engine's or tools' own install rules.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianLayout.cmake)
set(CPACK_OSR_PROGRAM ${OSR_PROGRAM})  # for that script
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/")
include(CPack)
