# Run by CPack on the staged files before the Debian package is made: Debian
# keeps games in /usr/games, and the menu entry then names it there.
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr)
file(MAKE_DIRECTORY ${root}/games)
file(RENAME ${root}/bin/${CPACK_OSR_PROGRAM} ${root}/games/${CPACK_OSR_PROGRAM})
file(REMOVE_RECURSE ${root}/bin)
file(GLOB entries ${root}/share/applications/*.desktop)
foreach(entry IN LISTS entries)
  file(READ ${entry} text)
  string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=/usr/games/${CPACK_OSR_PROGRAM}" text "${text}")
  file(WRITE ${entry} "${text}")
endforeach()
