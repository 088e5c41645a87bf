# Run by CPack on the staging tree, after the install and before packing.
# It turns the plain install into Debian's layout for a game:
# - the binary in /usr/games, whatever CMAKE_INSTALL_BINDIR the build folder
#   was configured with, and the menu entry naming it there;
# - the font as a link to the copy that fonts-dejavu-core installs (a
#   dependency of the package) instead of a second copy of it.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

set(usr ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr)
set(bindir ${CPACK_TUMBRA_BINDIR})
if(IS_ABSOLUTE "${bindir}")
  string(REGEX REPLACE "^/usr/" "" bindir "${bindir}")
endif()
if(NOT bindir STREQUAL "games")
  file(MAKE_DIRECTORY ${usr}/games)
  file(RENAME ${usr}/${bindir}/tumbra ${usr}/games/tumbra)
  file(GLOB left ${usr}/${bindir}/*)
  if(NOT left)
    file(REMOVE_RECURSE ${usr}/${bindir})
  endif()
endif()

set(desktop ${usr}/share/applications/${CPACK_TUMBRA_APP_ID}.desktop)
file(READ ${desktop} entry)
string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=/usr/games/tumbra" entry "${entry}")
file(WRITE ${desktop} "${entry}")

file(REMOVE ${usr}/share/tumbra/lx-font.ttf)
file(CREATE_LINK ../fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf ${usr}/share/tumbra/lx-font.ttf SYMBOLIC)
