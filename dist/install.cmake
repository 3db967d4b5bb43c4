# Installs the game as a Linux desktop game: the binary, its data, a desktop entry, an icon and
# AppStream metainfo in the usual places under the prefix. The installed binary finds its data
# as <prefix>/share/kerbside/assets relative to itself (src/app/InstallPaths.h).
set(KERBSIDE_APP_ID io.kerbside.Kerbside)

install(TARGETS kerbside RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kerbside/assets
  PATTERN "__pycache__" EXCLUDE PATTERN "*.py" EXCLUDE PATTERN "*.pyc" EXCLUDE)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${KERBSIDE_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${KERBSIDE_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/kerbside.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${KERBSIDE_APP_ID}.svg)

# A Debian package of the same install (tools/package.sh runs it).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kerbside)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kerbside developers <dev@kerbside.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D car driving and parking game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION  # the summary above is its first line
  "Drive through checkpoints into the parking bay without touching\nwhat you must not touch, across three parking modes, twenty missions\nand a bus route. Coins buy cars in the showroom.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the libraries' packages, found by dpkg-shlibdeps
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1-mesa-dri")  # loaded at run time
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
