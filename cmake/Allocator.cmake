# The programs allocate through jemalloc: a large read is decoded on several threads, and
# glibc's per-thread arenas spend much of that time growing under the kernel's memory-map lock.
# Executables only link zelvanor_allocator; a plug-in must never bring its own malloc into a host.
pkg_check_modules(JEMALLOC REQUIRED IMPORTED_TARGET jemalloc)
add_library(zelvanor_allocator INTERFACE)
target_link_libraries(zelvanor_allocator INTERFACE PkgConfig::JEMALLOC)
# Each program carries the allocator's options (see the file).
target_sources(zelvanor_allocator INTERFACE ${CMAKE_CURRENT_LIST_DIR}/allocator_options.cpp)
