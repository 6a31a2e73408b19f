# GoogleTest for 32-bit test binaries, built from Debian's sources
# (libgtest-dev ships only 64-bit libraries). Native tests use the system's.
find_package(GTest REQUIRED)
find_package(Threads REQUIRED)

set(GTEST_SRC_DIR /usr/src/googletest/googletest)
if(NOT EXISTS ${GTEST_SRC_DIR}/src/gtest-all.cc)
  message(FATAL_ERROR "GoogleTest sources not found in ${GTEST_SRC_DIR}; run scripts/install-deps")
endif()
add_library(gtest32 STATIC ${GTEST_SRC_DIR}/src/gtest-all.cc)
target_include_directories(gtest32 SYSTEM PUBLIC ${GTEST_SRC_DIR}/include PRIVATE ${GTEST_SRC_DIR})
target_m32(gtest32)
target_link_options(gtest32 INTERFACE -m32)
target_link_libraries(gtest32 PUBLIC Threads::Threads)
add_library(gtest32_main STATIC ${GTEST_SRC_DIR}/src/gtest_main.cc)
target_link_libraries(gtest32_main PUBLIC gtest32)
target_m32(gtest32_main)
