# SPDX-License-Identifier: MIT
# The Debian package of the suite, made by CPack from the install rules of Install.cmake
# (./run package). Dependencies on shared libraries come from dpkg-shlibdeps; what the
# programs need without linking it is named here.
set(SUITE_PACKAGE_MAINTAINER "Quillon lenticular suite developers <maintainers@quillon.example.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${SUITE_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Quillon)
set(CPACK_PACKAGE_CONTACT ${SUITE_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lenticular and barrier-screen printing tools")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SUITE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The label font: ridgecal-cli's font map names its file, Ridgecal and Lenticor find it
# through fontconfig.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# Qt's own words (file dialogs, buttons) in the programs' other languages.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# The extended description (CPack puts the summary above it); the list lines start with
# a space so that package tools show them as they stand.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Desktop tools that turn a sequence of pictures into one interlaced print that
shows depth, or flips between pictures, behind a lenticular lens sheet or a
barrier screen, and that print pitch tests to match a lens sheet to a printer:
 - Lenticor, the interlacing studio: 3D and flip prints, alignment marks,
   barrier screens, animated GIF, projects and unattended batch runs;
 - Lumivex, the flip and layered 3D interlacer with its file list;
 - Ridgecal and Ridgecal 1.0, pitch tests from a dialog;
 - ridgecal-cli, full-page pitch tests from the command line.
")

include(CPack)
