# Signed statements on printed pages and reports: Ed25519 and SHA-256 from libsodium, QR codes
# from libqrencode, PNG pictures of them deflated with zlib; reading codes back from pictures
# (korvane-cli verify and the window's 验证报告) with libzbar.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
pkg_check_modules(ZBAR REQUIRED IMPORTED_TARGET zbar)
find_package(ZLIB REQUIRED)
target_link_libraries(korvane_core PUBLIC PkgConfig::SODIUM PkgConfig::QRENCODE PkgConfig::ZBAR ZLIB::ZLIB)
