# `cpack -G DEB` in a build folder makes the Debian package: the programs in
# /usr/lib/pokoran, links in /usr/bin, the help documents in /usr/share/pokoran,
# the desktop entry, icons and manual pages, and the library dependencies worked
# out by dpkg-shlibdeps.
set(POKORAN_MAINTAINER "ぽこらんvev developers <pokoran@example.org>"
    CACHE STRING "Maintainer recorded in the Debian package")

set(deb_doc ${CMAKE_BINARY_DIR}/debian-doc)
file(MAKE_DIRECTORY ${deb_doc})
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright ${deb_doc}/copyright COPYONLY)
install(FILES ${deb_doc}/copyright DESTINATION share/doc/pokoran)
# lintian's overrides, each with its reason.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides DESTINATION share/lintian/overrides
    RENAME pokoran)

# The changelog's date is the sources' own, so that two builds of one commit make
# the same package: SOURCE_DATE_EPOCH when it is set, else the commit's date,
# else (sources without their history) the date of this file.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(deb_epoch $ENV{SOURCE_DATE_EPOCH})
else()
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
            WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} RESULT_VARIABLE deb_git
            OUTPUT_VARIABLE deb_epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(NOT deb_git EQUAL 0)
            set(deb_epoch "")
        endif()
    endif()
    if(NOT deb_epoch)
        file(TIMESTAMP ${CMAKE_CURRENT_LIST_FILE} deb_epoch "%s" UTC)
    endif()
endif()
# string(TIMESTAMP) writes the time SOURCE_DATE_EPOCH names.
set(deb_outer "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${deb_epoch})
string(TIMESTAMP POKORAN_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(deb_outer STREQUAL "")
    unset(ENV{SOURCE_DATE_EPOCH})
else()
    set(ENV{SOURCE_DATE_EPOCH} ${deb_outer})
endif()

# A native package's changelog and the manual pages, compressed as Debian wants
# them (gzip -9n): without gzip there is no package to make.
find_program(GZIP gzip)
if(NOT GZIP)
    message(FATAL_ERROR "gzip is needed for the package's changelog and manual pages")
endif()
function(pokoran_gzip file)
    execute_process(COMMAND ${GZIP} -9nf ${file} RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT EXISTS ${file}.gz)
        message(FATAL_ERROR "${GZIP} could not compress ${file} (${status})")
    endif()
endfunction()
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${deb_doc}/changelog @ONLY)
pokoran_gzip(${deb_doc}/changelog)
install(FILES ${deb_doc}/changelog.gz DESTINATION share/doc/pokoran)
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
        pokoran_gzip(${deb_doc}/${lang}/${page}.1)
        install(FILES ${deb_doc}/${lang}/${page}.1.gz DESTINATION ${dir})
    endforeach()
endforeach()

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
