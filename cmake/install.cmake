# Installed layout: the programs in bin/, the read-only application data (Info/ rule files,
# Report/ templates) in share/korvane/, desktop integration in the usual XDG places. The
# programs find share/korvane relative to themselves. `cpack -G DEB` makes the package.

include(GNUInstallDirs)
set(KORVANE_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/korvane)

install(DIRECTORY ${KORVANE_BIN_DIR}/Info DESTINATION ${KORVANE_SHARE_DIR})
install(DIRECTORY ${KORVANE_BIN_DIR}/Report DESTINATION ${KORVANE_SHARE_DIR} OPTIONAL)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/korvane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/korvane-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME korvane.xml)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/korvane.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The programs are defined after this file is read.
function(korvane_install_programs)
  set(programs korvane-cli korvane-cli-print)
  if(TARGET korvane)
    list(APPEND programs korvane)
  endif()
  install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL korvane_install_programs)

set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VENDOR "Korvane")
set(CPACK_PACKAGE_CONTACT "Korvane developers <korvane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Concrete compressive strength by the rebound-hammer method")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the shared libraries: the platform plugins that show a window, the CJK font that
# shows Chinese text, Qt's own Chinese texts for the standard dialogs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wqy-microhei, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Records rebound readings and carbonation depths of concrete members, converts them into\n strengths under the national and regional standards, evaluates members and inspection\n batches, and prints tables and writes reports.")
include(CPack)

# The installed tree is checked by a test when the test suite is built with the application.
function(korvane_install_test)
  if(KORVANE_TESTS AND TARGET korvane)
    add_test(NAME InstalledTree.ProgramsRunFromThePrefix
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check_install.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(InstalledTree.ProgramsRunFromThePrefix PROPERTIES TIMEOUT 300)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL korvane_install_test)
