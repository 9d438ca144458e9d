# What `cmake --install` puts where (GNUInstallDirs): the programs in bin/, the data in share/trawler/, the
# desktop entry, the icons, the metainfo and the man page where the desktop and man(1) look for them.

# The installed programs and modules; a second executable or a loadable module is one more name here.
set(TRAWLER_INSTALLED_TARGETS trawler trawler-window)
install(TARGETS ${TRAWLER_INSTALLED_TARGETS}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/trawler)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${TRAWLER_DATA_INSTALL_DIR})

set(TRAWLER_APP_ID org.example.trawler)
set(TRAWLER_HOMEPAGE "https://trawler.example.org" CACHE STRING "The project's home page")
set(TRAWLER_SCREENSHOTS_URL "${TRAWLER_HOMEPAGE}/screenshots" CACHE STRING
    "Where the published copies of docs/screenshots/ are; the metainfo links each screenshot there")
set(dist ${PROJECT_SOURCE_DIR}/dist)
# Both come with scripts/packages.txt (librsvg2-bin, help2man).
find_program(TRAWLER_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(TRAWLER_HELP2MAN help2man REQUIRED)
set(out ${PROJECT_BINARY_DIR}/dist)

install(FILES ${dist}/${TRAWLER_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon: the SVG as drawn, and PNGs rendered from it at the sizes desktops ask for.
set(icon_pngs)
foreach(size 16 22 24 32 48 64 128 256 512)
  set(png ${out}/icons/${size}x${size}/${TRAWLER_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}/icons/${size}x${size}
    COMMAND ${TRAWLER_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${dist}/trawler.svg
    DEPENDS ${dist}/trawler.svg
    COMMENT "Rendering the ${size}x${size} icon")
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${dist}/trawler.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${TRAWLER_APP_ID}.svg)

# The metainfo lists the screenshots docs/screenshots/screenshots.txt names, each of which must be there.
file(STRINGS ${PROJECT_SOURCE_DIR}/docs/screenshots/screenshots.txt shot_lines REGEX "^[^#]")
set(TRAWLER_SCREENSHOTS_XML "")
set(kind default)
foreach(line IN LISTS shot_lines)
  if(NOT line MATCHES "^([^\t]+)\t+(.+)$")
    message(FATAL_ERROR "docs/screenshots/screenshots.txt: '${line}' is not a file, a tab and a caption")
  endif()
  set(file ${CMAKE_MATCH_1})
  set(caption ${CMAKE_MATCH_2})
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/docs/screenshots/${file})
    message(FATAL_ERROR "docs/screenshots/screenshots.txt names ${file}, which docs/screenshots/ does not hold")
  endif()
  string(APPEND TRAWLER_SCREENSHOTS_XML
    "    <screenshot type=\"${kind}\">\n"
    "      <caption>${caption}</caption>\n"
    "      <image type=\"source\" width=\"1280\" height=\"720\">${TRAWLER_SCREENSHOTS_URL}/${file}</image>\n"
    "    </screenshot>\n")
  set(kind extra)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/screenshots/screenshots.txt)
configure_file(${dist}/${TRAWLER_APP_ID}.metainfo.xml.in ${out}/${TRAWLER_APP_ID}.metainfo.xml @ONLY)
install(FILES ${out}/${TRAWLER_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The man page, section 6 (games), made from the program's own --help and the extra sections of trawler.h2m.
set(man ${out}/trawler.6)
add_custom_command(OUTPUT ${man}.gz
  COMMAND ${TRAWLER_HELP2MAN} --section=6 --no-info --name "a 3D fishing-boat game" --include ${dist}/trawler.h2m
          --output ${man} $<TARGET_FILE:trawler>
  COMMAND gzip -9nf ${man}
  DEPENDS trawler ${dist}/trawler.h2m
  COMMENT "Writing the man page from trawler --help")
install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

add_custom_target(trawler_desktop_files ALL DEPENDS ${icon_pngs} ${man}.gz)
