# The Debian package, built by `make package` with CPack: the program, its manual page and the
# changelog compressed as Debian keeps them, the copyright file, and the web page.
set(QUELBEX_WEB_PAGE "" CACHE FILEPATH "The web page the package installs (make web builds it)")
if(NOT QUELBEX_WEB_PAGE)
  message(FATAL_ERROR "QUELBEX_WEB_PAGE names no web page: the package holds one")
endif()
set(QUELBEX_MAINTAINER "The Quelbex Calculator developers <quelbex@example.org>"
    CACHE STRING "The package's maintainer, as the changelog signs it")

# gzip -n: no name or time in the header, so the same text gives the same bytes.
function(quelbex_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9 -n -c ${source} > ${output}
    DEPENDS ${source})
endfunction()
set(QUELBEX_GZ ${CMAKE_CURRENT_BINARY_DIR}/gz)
file(MAKE_DIRECTORY ${QUELBEX_GZ})
quelbex_gzip(${CMAKE_CURRENT_SOURCE_DIR}/man/quelbex.1 ${QUELBEX_GZ}/quelbex.1.gz)
quelbex_gzip(${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog ${QUELBEX_GZ}/changelog.gz)
add_custom_target(quelbex_compressed ALL
  DEPENDS ${QUELBEX_GZ}/quelbex.1.gz ${QUELBEX_GZ}/changelog.gz)

set(QUELBEX_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/quelbex)
install(FILES ${QUELBEX_GZ}/quelbex.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${QUELBEX_GZ}/changelog.gz DESTINATION ${QUELBEX_DOCDIR})
install(FILES ${QUELBEX_WEB_PAGE} DESTINATION ${CMAKE_INSTALL_DATADIR}/quelbex)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quelbex)
set(CPACK_PACKAGE_VENDOR "The Quelbex Calculator developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen adding machine with a paper tape")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_CURRENT_SOURCE_DIR}/packaging/description)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUELBEX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
# Root owns everything; directories are 0755 whatever the umask of the build.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
