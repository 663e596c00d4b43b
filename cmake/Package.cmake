# `make deb`: korvane_<version>_amd64.deb from the install rules, installed under /usr. Its
# dependencies are what dpkg-shlibdeps finds the binary linked against, and what it loads without
# linking: the Chinese face the screens' "宋体" is mapped to, Qt's SVG icon engine that draws the
# window icon, and Qt's platform plugins that put windows on an X11 or Wayland desktop.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VENDOR "Korvane developers")
set(CPACK_PACKAGE_CONTACT "${KORVANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stock and sales book for a small shop")
# The extended description as dpkg shows it: lines of at most 80 columns.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Korvane keeps a small shop's books at one computer: stock-in, warehouse\n"
       "browse, goods search, counter sale, counter and supplier returns, and\n"
       "stocktaking listings. The screens speak Simplified Chinese; the data stays\n"
       "in two plain files of 22-byte records, backed up every day.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-arphic-uming, libqt6svg6, qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
include(CPack)
