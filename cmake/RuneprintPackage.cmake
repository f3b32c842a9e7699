# The Debian package that "cpack -G DEB" makes in the build folder: both programs, the desktop
# entry, the icons, the metainfo, the manual page and the bash completion.
set(CPACK_PACKAGE_NAME runeprint)
set(CPACK_PACKAGE_VENDOR Brimble)
set(CPACK_PACKAGE_CONTACT Brimble)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture to coloured text art converter")
set(CPACK_PACKAGE_DESCRIPTION
    "RUNEPRINT Converter turns a picture into a runeprint: the picture
redrawn as a grid of characters in a monospaced font, each character
painted in the colour of the picture at its place, on a background
colour of your choice. One conversion gives a picture of the runeprint
(PNG, JPEG or BMP), an HTML page that shows it as coloured text, and
ASCII art.
.
The package holds the desktop program runeprint and the command-line
tool runeprint-cli, which makes the same results without a window, for
scripts, batches and servers.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

# dpkg-shlibdeps finds the libraries the programs link; the plug-ins Qt loads at run time and
# the font that stands in for "Courier New" are named by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-image-formats-plugins, fonts-liberation")
# Without it the window runs through XWayland on a Wayland desktop.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)

# The About box links to the README where this build was told it would be installed.
set(RUNEPRINT_BUILT_PREFIX "${CMAKE_INSTALL_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/RuneprintPackageCheck.cmake.in
               ${PROJECT_BINARY_DIR}/RuneprintPackageCheck.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/RuneprintPackageCheck.cmake)

include(CPack)
