# `cpack -G DEB` in a build folder makes the Debian package: the programs in
# /usr/lib/pokoran, links in /usr/bin, the help documents in /usr/share/pokoran,
# the desktop entry, icons and manual pages, and the library dependencies worked
# out by dpkg-shlibdeps.
set(POKORAN_MAINTAINER "ぽこらんvev developers <pokoran@example.org>"
    CACHE STRING "Maintainer recorded in the Debian package")

set(deb_doc ${CMAKE_BINARY_DIR}/debian-doc)
file(MAKE_DIRECTORY ${deb_doc})
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright ${deb_doc}/copyright COPYONLY)
# A native package's changelog, compressed as Debian wants it (gzip -9n).
string(TIMESTAMP POKORAN_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${deb_doc}/changelog @ONLY)
find_program(GZIP gzip)
if(GZIP)
    execute_process(COMMAND ${GZIP} -9nf ${deb_doc}/changelog)
    install(FILES ${deb_doc}/copyright ${deb_doc}/changelog.gz DESTINATION share/doc/pokoran)
    # lintian's overrides, each with its reason.
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides DESTINATION share/lintian/overrides
        RENAME pokoran)
    # The manual pages in English and in Japanese (data/NAME.ja.1).
    set(pages nkalo)
    if(POKORAN_BUILD_GUI)
        list(APPEND pages pokoran)
    endif()
    foreach(page ${pages})
        foreach(lang en ja)
            set(source ${page}.1)
            set(dir share/man/man1)
            if(NOT lang STREQUAL "en")
                set(source ${page}.${lang}.1)
                set(dir share/man/${lang}/man1)
            endif()
            file(MAKE_DIRECTORY ${deb_doc}/${lang})
            configure_file(${CMAKE_SOURCE_DIR}/data/${source} ${deb_doc}/${lang}/${page}.1 COPYONLY)
            execute_process(COMMAND ${GZIP} -9nf ${deb_doc}/${lang}/${page}.1)
            install(FILES ${deb_doc}/${lang}/${page}.1.gz DESTINATION ${dir})
        endforeach()
    endforeach()
endif()

set(CPACK_PACKAGE_NAME pokoran)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${POKORAN_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Not libraries, so not found by dpkg-shlibdeps: a Japanese face, the opener the
# help menu uses, and Qt's own Japanese texts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-ipafont-gothic, xdg-utils, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Japanese desktop calculator with the NKALO command language
ぽこらんvev is a calculator for Japanese-speaking users: type an expression
such as SIN(30度)*2+1 and press Return, and the expression and its answer
join the list. Every calculation goes through NKALO, a small bracket command
language; the console program nkalo runs NKALO text without a window.")
include(CPack)
