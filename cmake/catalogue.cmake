# The project catalogue: SQLite embedded, PostgreSQL through libpq, file digests from libcrypto.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
target_link_libraries(korvane_core PUBLIC PkgConfig::SQLITE3 PkgConfig::LIBPQ OpenSSL::Crypto)
