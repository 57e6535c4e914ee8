# SPDX-License-Identifier: MIT
# Installing the suite (cmake --install, and the Debian package made from it).
# The programs find what they load and read beside their executable, so they go into
# one program folder together with all of that, laid out as build/bin is; bin/ gets
# relative links to them. share/ gets the menu entries, icons, the Lumivex project
# type, the AppStream metadata, the manual pages (made from each program's --help)
# and the copyright. A marker file in the program folder tells the programs that they
# run from an installed tree, where they write nothing.
include(GNUInstallDirs)

set(SUITE_PACKAGE_NAME quillon-lenticular)
set(SUITE_PROGRAM_DIR lib/${SUITE_PACKAGE_NAME}) # under the prefix
set(SUITE_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${SUITE_PACKAGE_NAME})
set(suite_packaging ${CMAKE_SOURCE_DIR}/packaging)
set(suite_staging ${CMAKE_BINARY_DIR}/packaging) # made here: links, PNG icons, manual pages
set(suite_icon_sizes 16 24 32 48 64 128 256)

find_program(SUITE_HELP2MAN help2man)
find_program(SUITE_RSVG_CONVERT rsvg-convert)
find_program(SUITE_GZIP gzip)
if(NOT SUITE_HELP2MAN OR NOT SUITE_RSVG_CONVERT OR NOT SUITE_GZIP)
  message(FATAL_ERROR "help2man, rsvg-convert or gzip not found: run scripts/install-deps.sh")
endif()

# The links in bin/ point into the program folder, the same way under any prefix.
file(RELATIVE_PATH suite_bin_to_programs /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${SUITE_PROGRAM_DIR})
file(MAKE_DIRECTORY ${suite_staging}/bin ${suite_staging}/man)

# Files are compressed as Debian wants them: best, without name and time, so that
# every build makes the same bytes.
set(suite_gzip_command ${SUITE_GZIP} -9nf)

# suite_install_program(TARGET [DESKTOP_ID id]): the program in the program folder, its
# link in bin/, its manual page, and for a window program its menu entry and icons.
function(suite_install_program target)
  cmake_parse_arguments(ARG "" "DESKTOP_ID" "" ${ARGN})
  if(NOT TARGET ${target})
    return()
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${SUITE_PROGRAM_DIR})
  file(CREATE_LINK ${suite_bin_to_programs}/${target} ${suite_staging}/bin/${target} SYMBOLIC)
  install(FILES ${suite_staging}/bin/${target} DESTINATION ${CMAKE_INSTALL_BINDIR})

  # The page is the program's own --help, with the sections of its include file.
  set(page ${suite_staging}/man/${target}.1)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${SUITE_HELP2MAN} --no-info --version-string=${PROJECT_VERSION}
            --include=${suite_packaging}/man/${target}.h2m --output=${page} $<TARGET_FILE:${target}>
    COMMAND ${suite_gzip_command} ${page}
    DEPENDS ${target} ${suite_packaging}/man/${target}.h2m
    COMMENT "Manual page of ${target}" VERBATIM)
  add_custom_target(${target}_manual_page ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  if(ARG_DESKTOP_ID)
    set(id ${ARG_DESKTOP_ID})
    set(svg ${suite_packaging}/icons/${id}.svg)
    install(FILES ${suite_packaging}/applications/${id}.desktop
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
    install(FILES ${svg} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
    set(pngs)
    foreach(size IN LISTS suite_icon_sizes)
      set(png ${suite_staging}/icons/${size}/${id}.png)
      add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${suite_staging}/icons/${size}
        COMMAND ${SUITE_RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${svg}
        DEPENDS ${svg} VERBATIM)
      install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
      list(APPEND pngs ${png})
    endforeach()
    add_custom_target(${target}_icons ALL DEPENDS ${pngs})
  endif()
endfunction()

suite_install_program(lenticor DESKTOP_ID org.quillon.Lenticor)
suite_install_program(lumivex DESKTOP_ID org.quillon.Lumivex)
suite_install_program(ridgecal DESKTOP_ID org.quillon.Ridgecal)
suite_install_program(ridgecal-1.0 DESKTOP_ID org.quillon.Ridgecal10)
suite_install_program(ridgecal-cli)

# What the programs read beside themselves.
install(FILES ${suite_packaging}/installed-tree DESTINATION ${SUITE_PROGRAM_DIR})
if(TARGET lenticor)
  install(FILES ${CMAKE_SOURCE_DIR}/data/Lenticular.dat ${CMAKE_SOURCE_DIR}/data/Image.dat
          DESTINATION ${SUITE_PROGRAM_DIR})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/lenticor/app/help/ DESTINATION ${SUITE_PROGRAM_DIR}/help
          FILES_MATCHING PATTERN "*.htm" PATTERN "*.css")
  install(FILES ${suite_packaging}/metainfo/org.quillon.Lenticor.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
endif()
if(TARGET lumivex)
  # The format kit and the English and German language libraries; the test fixture of
  # a wrong version stays in the build.
  set(lumivex_runtime tiflib32 giflib32 pcxlib32 bmplib32 tgalib32 pnglib32 jpglib32 Lumivex_lang Lumivex_lang_de)
  install(TARGETS ${lumivex_runtime} LIBRARY DESTINATION ${SUITE_PROGRAM_DIR}
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  install(FILES ${suite_packaging}/mime/lumivex.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/mime/packages)
  install(FILES ${suite_packaging}/metainfo/org.quillon.Lumivex.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
endif()
if(TARGET ridgecal)
  install(FILES ${suite_packaging}/metainfo/org.quillon.Ridgecal.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
endif()
if(TARGET ridgecal-cli)
  install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/type.mgk DESTINATION ${SUITE_PROGRAM_DIR})
endif()

# The copyright and the change log, where Debian looks for them.
add_custom_command(OUTPUT ${suite_staging}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${suite_packaging}/changelog ${suite_staging}/changelog
  COMMAND ${suite_gzip_command} ${suite_staging}/changelog
  DEPENDS ${suite_packaging}/changelog VERBATIM)
add_custom_target(suite_changelog ALL DEPENDS ${suite_staging}/changelog.gz)
install(FILES ${suite_packaging}/copyright ${suite_staging}/changelog.gz DESTINATION ${SUITE_DOC_DIR})

# The installed programs at work: installed into a temporary prefix, every headless form
# writes its output from there, and each --help agrees with its manual page.
if(TARGET lenticor AND TARGET lumivex AND TARGET ridgecal AND TARGET ridgecal-cli AND TARGET demo-scene)
  add_test(NAME packaging_installed_tree
           COMMAND ${CMAKE_SOURCE_DIR}/tests/packaging/installed_tree_test.sh --install ${CMAKE_BINARY_DIR})
  set_tests_properties(packaging_installed_tree PROPERTIES TIMEOUT 600 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
