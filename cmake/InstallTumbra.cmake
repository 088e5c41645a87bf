# The game's install rules and its Debian package. Everything here belongs to
# the install component "tumbra", which is also all that the package takes:
# the engine's own library and headers are not part of the game.
#
# Layout under the prefix (GNUInstallDirs):
#   ${CMAKE_INSTALL_BINDIR}/tumbra        (a packager may point it at games)
#   share/tumbra/                          font, sprites/, sounds/, replays/
#   share/applications/, share/icons/hicolor/, share/metainfo/, share/man/man6/
#   share/doc/tumbra/                      copyright and changelog
# The game finds share/tumbra relative to its own binary, so the tree can move.

set(TUMBRA_APP_ID org.example.Tumbra)
set(TUMBRA_HOMEPAGE https://tumbra.example.org/)
set(TUMBRA_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(TUMBRA_GENERATED_DIR ${CMAKE_BINARY_DIR}/packaging)
set(TUMBRA_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/tumbra)

# The program and what it reads at run time. No test, benchmark or build
# tool is installed.
install(TARGETS tumbra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tumbra)
install(FILES ${LX_RUNTIME_DIR}/lx-font.ttf DESTINATION ${TUMBRA_DATA_DESTINATION} COMPONENT tumbra)
# The sprites come from the source folder: the run-time copies share their
# folder with the build files of sprites/.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/sprites/ DESTINATION ${TUMBRA_DATA_DESTINATION}/sprites
        COMPONENT tumbra FILES_MATCHING PATTERN "*.txt" PATTERN "CMakeLists.txt" EXCLUDE)
install(DIRECTORY ${LX_RUNTIME_DIR}/sounds/ DESTINATION ${TUMBRA_DATA_DESTINATION}/sounds
        COMPONENT tumbra FILES_MATCHING PATTERN "*.wav")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/replays/ DESTINATION ${TUMBRA_DATA_DESTINATION}/replays
        COMPONENT tumbra FILES_MATCHING PATTERN "*.tumbra-replay")

# The icon, drawn by tumbra-icongen: scalable and three pixel sizes.
set(TUMBRA_ICON_DIR ${TUMBRA_GENERATED_DIR}/icons)
set(TUMBRA_ICON_FILES ${TUMBRA_ICON_DIR}/scalable/${TUMBRA_APP_ID}.svg)
add_custom_command(
  OUTPUT ${TUMBRA_ICON_DIR}/scalable/${TUMBRA_APP_ID}.svg
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TUMBRA_ICON_DIR}/scalable
  COMMAND tumbra-icongen svg ${TUMBRA_ICON_DIR}/scalable/${TUMBRA_APP_ID}.svg
  DEPENDS tumbra-icongen
  COMMENT "Drawing the scalable icon"
  VERBATIM)
install(FILES ${TUMBRA_ICON_DIR}/scalable/${TUMBRA_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT tumbra)
foreach(size 48 128 256)
  set(png ${TUMBRA_ICON_DIR}/${size}x${size}/${TUMBRA_APP_ID}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TUMBRA_ICON_DIR}/${size}x${size}
    COMMAND tumbra-icongen png ${size} ${png}
    DEPENDS tumbra-icongen
    COMMENT "Drawing the ${size} x ${size} icon"
    VERBATIM)
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          COMPONENT tumbra)
  list(APPEND TUMBRA_ICON_FILES ${png})
endforeach()

# The manual page and the changelog, compressed as Debian wants them.
set(TUMBRA_GZIP_FILES)
foreach(pair "tumbra.6;tumbra.6.gz" "changelog;changelog.gz")
  list(GET pair 0 source)
  list(GET pair 1 target)
  add_custom_command(
    OUTPUT ${TUMBRA_GENERATED_DIR}/${target}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${TUMBRA_PACKAGING_DIR}/${source}
            -DOUTPUT=${TUMBRA_GENERATED_DIR}/${target} -P ${PROJECT_SOURCE_DIR}/cmake/GzipFile.cmake
    DEPENDS ${TUMBRA_PACKAGING_DIR}/${source} ${PROJECT_SOURCE_DIR}/cmake/GzipFile.cmake
    COMMENT "Compressing ${source}"
    VERBATIM)
  list(APPEND TUMBRA_GZIP_FILES ${TUMBRA_GENERATED_DIR}/${target})
endforeach()
install(FILES ${TUMBRA_GENERATED_DIR}/tumbra.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT tumbra)
install(FILES ${TUMBRA_PACKAGING_DIR}/copyright ${TUMBRA_GENERATED_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tumbra COMPONENT tumbra)

add_custom_target(tumbra_desktop_files ALL DEPENDS ${TUMBRA_ICON_FILES} ${TUMBRA_GZIP_FILES})

# The menu entry names the installed binary by its full path, written when
# the install runs, so that the menu starts it even where its folder is not
# on the PATH (/usr/games is not on root's). DESTDIR stays out of the path.
install(CODE "
  set(tumbra_bindir \"${CMAKE_INSTALL_BINDIR}\")
  if(IS_ABSOLUTE \"\${tumbra_bindir}\")
    set(TUMBRA_EXEC \"\${tumbra_bindir}/tumbra\")
  else()
    set(TUMBRA_EXEC \"\${CMAKE_INSTALL_PREFIX}/\${tumbra_bindir}/tumbra\")
  endif()
  configure_file(\"${TUMBRA_PACKAGING_DIR}/${TUMBRA_APP_ID}.desktop.in\"
                 \"${TUMBRA_GENERATED_DIR}/${TUMBRA_APP_ID}.desktop\" @ONLY)
" COMPONENT tumbra)
install(FILES ${TUMBRA_GENERATED_DIR}/${TUMBRA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT tumbra)
install(FILES ${TUMBRA_PACKAGING_DIR}/${TUMBRA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT tumbra)

# The Debian package: `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME tumbra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tumbra developers")
set(CPACK_PACKAGE_CONTACT "The Tumbra developers <tumbra@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL ${TUMBRA_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "falling-block puzzle game")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Tumbra is a single-player falling-block puzzle game played with the"
  "keyboard in one window. Pieces of four cells fall into a well ten cells"
  "wide: move them sideways, turn them both ways, drop them softly or at"
  "once, and put one aside in the hold. Completed rows clear and score, the"
  "score raises the level, and the level speeds up the fall. A ghost piece"
  "shows where the piece will land, and the next five pieces wait beside"
  "the well.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Tumbra;tumbra;/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package links the font to the one this package installs (see below).
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
# Debian keeps games in /usr/games: the staging tree is put right before it
# is packed, whatever the build folder's CMAKE_INSTALL_BINDIR.
set(CPACK_TUMBRA_BINDIR ${CMAKE_INSTALL_BINDIR})
set(CPACK_TUMBRA_APP_ID ${TUMBRA_APP_ID})
set(CPACK_PRE_BUILD_SCRIPTS ${TUMBRA_PACKAGING_DIR}/DebianStaging.cmake)
set(CPACK_GENERATOR DEB)
include(CPack)
